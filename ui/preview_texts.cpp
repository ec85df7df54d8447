#include "ui/preview_texts.h"
#include "ui/window_language.h"

#include <QStringList>

#include "core/run/batch_run.h"
#include "core/run/batch_texts.h"
#include "names/name_text.h"
#include "ui/numbering_choice_button.h"
#include "ui/translit_texts.h"

namespace plitvane::ui {

namespace {

bool passedOver(PlanState state) {
    return state == PlanState::Unchanged || state == PlanState::Empty || state == PlanState::Hidden;
}

}  // namespace

QString stateSign(PlanState state) {
    if (state == PlanState::Exists) {
        return QStringLiteral("?");
    }
    if (isPlannedFailure(state)) {
        return QStringLiteral("✗");
    }
    return passedOver(state) ? QStringLiteral("–") : QString();
}

QString stateTooltip(const RunPlan& plan, const std::vector<std::string>& listed,
                     std::size_t file) {
    const PlannedFile& planned = plan.files[file];
    if (planned.state == PlanState::Ok) {
        return {};
    }
    if (planned.state == PlanState::Exists) {
        return QStringLiteral("Файл с этим именем уже есть: перед заменой будет вопрос");
    }
    FileNote note;
    note.listedName = listed[file];
    note.newName = std::string(plan.newName(file));
    note.outcome = plannedOutcome(planned.state);
    if (planned.state == PlanState::Collision) {
        note.otherName = listed[static_cast<std::size_t>(planned.other)];
    }
    note.error = plannedError(plan, planned.state);
    return QString::fromStdString(noteReason(windowCatalogue(), note, nameToDisplayUtf8));
}

namespace {

struct Tally {
    std::size_t willDo = 0;
    std::size_t willAsk = 0;
    std::size_t conflicts = 0;
    std::size_t skipped = 0;
};

Tally tallyOf(const RunPlan& plan) {
    Tally tally;
    for (const PlannedFile& file : plan.files) {
        tally.willDo += file.state == PlanState::Ok ? 1 : 0;
        tally.willAsk += file.state == PlanState::Exists ? 1 : 0;
        tally.conflicts += isPlannedFailure(file.state) ? 1 : 0;
        tally.skipped += passedOver(file.state) ? 1 : 0;
    }
    return tally;
}

}  // namespace

QString translitNote(const RunPlan& plan) {
    if (!plan.options.transliteration) {
        return {};
    }
    return choiceNote(plan.options.translit);
}

PreviewLine previewLine(const RunPlan& plan, RunKind kind, bool justProcessed,
                        std::size_t undated) {
    const Tally tally = tallyOf(plan);
    const QString verb = QString::fromUtf8(kindFuture(windowCatalogue(), kind));
    const std::pair<QString, std::size_t> terms[] = {
        {verb + QLatin1Char(' '), tally.willDo},
        {QStringLiteral("спросит "), tally.willAsk},
        {QStringLiteral("конфликтов "), tally.conflicts},
        {QStringLiteral("пропущено "), tally.skipped}};
    const QString separator = QStringLiteral(" · ");
    QStringList full;
    QStringList compact;
    for (const auto& [words, count] : terms) {
        full << words + QString::number(count);
        if (count > 0) {
            compact << full.back();
        }
    }
    if (compact.isEmpty()) {
        compact << full.front();
    }
    // Choices of the user's own are named before the counts: the names are theirs.
    QString numbering = plan.options.numbering ? numberingNote(plan.options.numbers) : QString();
    if (!numbering.isEmpty() && plan.options.numbers.order == ListOrder::Taken && undated > 0) {
        numbering += QStringLiteral(" (без даты: ") + QString::number(undated) + QLatin1Char(')');
    }
    QStringList madeBy{translitNote(plan), numbering};
    QStringList madeByShort{
        plan.options.transliteration ? shortChoiceNote(plan.options.translit) : QString(),
        numbering};
    madeBy.removeAll(QString());
    madeByShort.removeAll(QString());
    if (!madeBy.isEmpty()) {
        full.prepend(madeBy.join(QStringLiteral("; ")));
        compact.prepend(madeByShort.join(QStringLiteral("; ")));
    }
    // After a run the same choices would process its results again: the line says so first.
    const QString again =
        justProcessed ? QStringLiteral("Список только что обработан; снова: ") : QString();
    return {.full = again + full.join(separator),
            .compact = again + compact.join(separator),
            .signs = (justProcessed ? QStringLiteral("обработан; ") : QString()) +
                     (madeByShort.isEmpty() ? QString()
                                            : madeByShort.join(QStringLiteral("; ")) + separator) +
                     QStringLiteral("%1 · ?%2 · ✗%3 · –%4")
                         .arg(tally.willDo)
                         .arg(tally.willAsk)
                         .arg(tally.conflicts)
                         .arg(tally.skipped)};
}

}  // namespace plitvane::ui
