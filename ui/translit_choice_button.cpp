#include "ui/translit_choice_button.h"

#include <QActionGroup>
#include <QMenu>
#include <string>

#include "ui/translit_texts.h"

namespace plitvane::ui {

namespace {

// The example that shows a scheme at work, in the style it is written in.
QString schemeEntry(const SchemeDescription& scheme) {
    return schemeTitle(scheme.id) + QStringLiteral(" — ") +
           QString::fromStdString(Translit(scheme.example, {scheme.id, TranslitStyle::Name}));
}

}  // namespace

TranslitChoiceButton::TranslitChoiceButton(QWidget* parent)
    : ChoiceMenuButton(parent, "TranslitChoiceButton", tr("Схема транслитерации")),
      m_schemes(new QActionGroup(this)),
      m_styles(new QActionGroup(this)) {
    choiceMenu().addSection(tr("Схема"));
    for (const SchemeDescription& scheme : translitSchemes()) {
        addEntry(*m_schemes, schemeEntry(scheme), static_cast<int>(scheme.id),
                 [this, id = scheme.id] {
                     choose({id, m_choice.style});
                 });
    }
    choiceMenu().addSection(tr("Запись"));
    const std::pair<TranslitStyle, QString> styles[] = {
        {TranslitStyle::Slug, tr("строчными, через дефис (krasivaya-kartinka)")},
        {TranslitStyle::Name, tr("как в имени: заглавные, пробелы, знаки (Krasivaya kartinka)")}};
    for (const auto& [style, text] : styles) {
        addEntry(*m_styles, text, static_cast<int>(style), [this, style = style] {
            choose({m_choice.scheme, style});
        });
    }
    addDefaultsEntry([this] { choose({}); });
    setChoice({});
}

void TranslitChoiceButton::setChoice(TranslitChoice choice) {
    m_choice = choice;
    checkEntry(*m_schemes, static_cast<int>(choice.scheme));
    checkEntry(*m_styles, static_cast<int>(choice.style));
    setToolTip(tr("Схема транслитерации: %1")
                   .arg(choiceNote(choice).isEmpty() ? schemeTitle(SchemeId::Default)
                                                     : choiceNote(choice)));
}

// The menu's check marks follow the choice kept, changed or not.
void TranslitChoiceButton::choose(TranslitChoice choice) {
    const bool changed = choice != m_choice;
    setChoice(choice);
    if (changed) {
        emit choiceChanged();
    }
}

}  // namespace plitvane::ui
