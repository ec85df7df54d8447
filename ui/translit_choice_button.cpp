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
    : QToolButton(parent), m_schemes(new QActionGroup(this)), m_styles(new QActionGroup(this)) {
    setObjectName("TranslitChoiceButton");
    setText(QStringLiteral("…"));
    setAccessibleName(tr("Схема транслитерации"));
    setPopupMode(QToolButton::InstantPopup);
    setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    auto* menu = new QMenu(this);
    menu->addSection(tr("Схема"));
    for (const SchemeDescription& scheme : translitSchemes()) {
        QAction* action = menu->addAction(schemeEntry(scheme));
        action->setCheckable(true);
        action->setData(static_cast<int>(scheme.id));
        m_schemes->addAction(action);
        connect(action, &QAction::triggered, this, [this, id = scheme.id] {
            choose({id, m_choice.style});
        });
    }
    menu->addSection(tr("Запись"));
    const std::pair<TranslitStyle, QString> styles[] = {
        {TranslitStyle::Slug, tr("строчными, через дефис (krasivaya-kartinka)")},
        {TranslitStyle::Name, tr("как в имени: заглавные, пробелы, знаки (Krasivaya kartinka)")}};
    for (const auto& [style, text] : styles) {
        QAction* action = menu->addAction(text);
        action->setCheckable(true);
        action->setData(static_cast<int>(style));
        m_styles->addAction(action);
        connect(action, &QAction::triggered, this, [this, style = style] {
            choose({m_choice.scheme, style});
        });
    }
    menu->addSeparator();
    connect(menu->addAction(tr("По умолчанию")), &QAction::triggered, this, [this] { choose({}); });
    setMenu(menu);
    setChoice({});
}

void TranslitChoiceButton::setChoice(TranslitChoice choice) {
    m_choice = choice;
    for (QAction* action : m_schemes->actions()) {
        action->setChecked(action->data().toInt() == static_cast<int>(choice.scheme));
    }
    for (QAction* action : m_styles->actions()) {
        action->setChecked(action->data().toInt() == static_cast<int>(choice.style));
    }
    setToolTip(tr("Схема транслитерации: %1")
                   .arg(choiceNote(choice).isEmpty() ? schemeTitle(SchemeId::Default)
                                                     : choiceNote(choice)));
}

void TranslitChoiceButton::choose(TranslitChoice choice) {
    if (choice == m_choice) {
        setChoice(choice);  // the menu's check marks follow the choice kept
        return;
    }
    setChoice(choice);
    emit choiceChanged();
}

}  // namespace plitvane::ui
