#include "core/undo/undo_texts.h"

#include "core/run/batch_texts.h"
#include "names/name_text.h"

namespace plitvane {

namespace {

std::string undoReason(const UndoNote& note) {
    switch (note.action) {
        case UndoAction::Missing:
            return "файл не найден ни под новым, ни под старым именем";
        case UndoAction::NameTaken:
            return "старое имя занято другим файлом";
        case UndoAction::Changed:
            return "копия изменилась после обработки; оставлена";
        case UndoAction::SameFile:
            return "старое имя — другая жёсткая ссылка на этот же файл; ничего не перемещено";
        case UndoAction::NotRestorable:
            return "заменённый файл не сохранялся: корзина была недоступна";
        case UndoAction::TrashGone:
            return "заменённого файла больше нет в корзине";
        case UndoAction::OtherFile:
            return "под новым именем теперь другой файл; он оставлен как есть";
        case UndoAction::Folder:
            return "под новым именем теперь папка; она оставлена как есть";
        case UndoAction::MoveBack:
        case UndoAction::RemoveCopy:
        case UndoAction::Restore:
        case UndoAction::Nothing:
            break;
    }
    return errorText(note.error);
}

// How many characters a name shows: as many as it reads as.
std::size_t shownLength(std::string_view name) {
    std::size_t count = 0;
    forEachNameCharacter(name, [&count](char32_t) { ++count; });
    return count;
}

// "файла" after one (21, 101...), "файлов" after any other count: the genitive, as in
// "переименование 21 файла".
std::string filesGenitive(std::int64_t count) {
    return genitiveIsSingular(count) ? "файла" : "файлов";
}

}  // namespace

std::string undoPlanningCaption(std::int64_t looked, std::int64_t total) {
    if (total == 0) {
        return "Подготовка отмены…";
    }
    return "Подготовка отмены: " + progressCaption(looked, total);
}

std::string undoProgressCaption(std::int64_t done, std::int64_t total) {
    return "Отмена: " + progressCaption(done, total);
}

std::string journalUnreadableText(std::string_view id, std::error_code error) {
    return "Журнал обработки " + std::string(id) + " не читается: " + errorText(error);
}

RunKind runKindOf(const JournalHeader& header) {
    if (header.method == "copy") {
        return RunKind::Copy;
    }
    return header.target.empty() || header.target == header.folder ? RunKind::Rename
                                                                   : RunKind::Move;
}

std::string runTimeText(std::string_view isoStart, const LocalDays& days) {
    constexpr std::size_t kDate = 10;   // 2026-12-16
    constexpr std::size_t kClock = 11;  // T15:32
    if (isoStart.size() < kClock + 5) {
        return std::string(isoStart);
    }
    const std::string_view date = isoStart.substr(0, kDate);
    const std::string clock(isoStart.substr(kClock, 5));
    if (date == days.today) {
        return "сегодня " + clock;
    }
    if (date == days.yesterday) {
        return "вчера " + clock;
    }
    return std::string(date.substr(8, 2)) + "." + std::string(date.substr(5, 2)) + "." +
           std::string(date.substr(0, 4)) + " " + clock;
}

std::string shortFolderText(std::string_view folder) {
    constexpr std::size_t kMostCharacters = 40;
    if (shownLength(folder) <= kMostCharacters) {
        return nameToDisplayUtf8(folder);
    }
    // The root's part stays, then as many of the last parts as fit; the last one always.
    const char separator = folder.find('/') == std::string_view::npos ? '\\' : '/';
    const std::size_t firstEnd = folder.find(separator, 1);
    if (firstEnd == std::string_view::npos) {
        return nameToDisplayUtf8(folder);
    }
    const std::string_view head = folder.substr(0, firstEnd + 1);
    const std::size_t headLength = shownLength(head) + 1;  // and "…"
    std::size_t tailStart = folder.rfind(separator);
    while (tailStart > firstEnd) {
        const std::size_t before = folder.rfind(separator, tailStart - 1);
        if (before <= firstEnd ||
            headLength + shownLength(folder.substr(before)) > kMostCharacters) {
            break;
        }
        tailStart = before;
    }
    if (tailStart <= firstEnd) {
        return nameToDisplayUtf8(folder);
    }
    return nameToDisplayUtf8(head) + "…" + nameToDisplayUtf8(folder.substr(tailStart));
}

std::string noChangesLeftText(std::string_view id) {
    return "Отменять нечего: обработка " + std::string(id) + " не оставила изменений.";
}

namespace {

// " в /home/…/Фото": copies are told by where they were made, renamed and moved files by the
// folder they were in.
std::string whereText(const JournalHeader& header) {
    switch (runKindOf(header)) {
        case RunKind::Copy:
            return " в " + shortFolderText(header.target);
        case RunKind::Move:
            return " из " + shortFolderText(header.folder);
        case RunKind::Rename:
            break;
    }
    return " в " + shortFolderText(header.folder);
}

// " и 3 заменённых": the files that the run replaced, which come back too.
std::string replacedGenitive(std::int64_t replaced) {
    if (replaced == 0) {
        return {};
    }
    return " и " + groupedNumber(replaced) + " " +
           (genitiveIsSingular(replaced) ? "заменённого" : "заменённых");
}

}  // namespace

std::string runLeftNoChangesText(const Journal& journal, const LocalDays& days) {
    const JournalHeader& header = journal.header;
    return "Отменять нечего: " + std::string(kindNoun(runKindOf(header))) + whereText(header) +
           " (" + runTimeText(header.start, days) + ") не оставило изменений.";
}

std::string runUndoQuestion(const UndoPlan& plan, const LocalDays& days) {
    const JournalHeader& header = plan.journal.header;
    const std::int64_t files = doneCount(plan.journal);
    return "Отменить " + std::string(kindNoun(runKindOf(header))) + " " + groupedNumber(files) +
           " " + filesGenitive(files) + replacedGenitive(replacedToRestore(plan)) +
           whereText(header) + " (" + runTimeText(header.start, days) + ")?";
}

std::string_view runStateText(RunState state) {
    switch (state) {
        case RunState::Complete:
            return "выполнена";
        case RunState::Interrupted:
            return "прервана";
        case RunState::Undone:
            return "отменена";
        case RunState::PartlyUndone:
            return "отменена частично";
        case RunState::Running:
            return "идёт";
    }
    return "";
}

std::string undoQuestion(std::int64_t files, std::int64_t replaced, std::string_view id) {
    const std::string which = id.empty() ? "последнюю обработку" : "обработку " + std::string(id);
    return "Отменить " + which + " (" + std::to_string(files) + " " + filesGenitive(files) +
           replacedGenitive(replaced) + ")?";
}

std::string undoNoteLine(const UndoNote& note, std::string (*show)(std::string_view name)) {
    std::string line = show(note.from);
    if (!note.to.empty()) {
        line += (line.empty() ? "" : " → ") + show(note.to);
    }
    return line + ": " + undoReason(note);
}

std::string undoCountsText(const UndoReport& report) {
    std::string text = "Отменено: " + std::to_string(report.reversed);
    if (report.restored > 0) {
        text += ", возвращено заменённых: " + std::to_string(report.restored);
    }
    return text + ", не удалось: " + std::to_string(report.failures.size());
}

std::string undoCompletionText(const UndoReport& report) {
    std::string text = report.stopped ? "\rОтмена остановлена.\r\r" : "\rОтмена закончена.\r\r";
    text += undoCountsText(report) + ".\r";
    const char* separator = "";
    if (!report.failures.empty()) {
        text += kDetailsMark;
    }
    for (const UndoNote& note : report.failures) {
        text += separator + undoNoteLine(note, nameToDisplayUtf8);
        separator = "\r";
    }
    return text;
}

}  // namespace plitvane
