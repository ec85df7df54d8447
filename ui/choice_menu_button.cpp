#include "ui/choice_menu_button.h"

#include <QActionGroup>
#include <QMenu>

namespace plitvane::ui {

ChoiceMenuButton::ChoiceMenuButton(QWidget* parent, const QString& objectName,
                                   const QString& accessibleName)
    : QToolButton(parent), m_menu(new QMenu(this)) {
    setObjectName(objectName);
    setText(QStringLiteral("…"));
    setAccessibleName(accessibleName);
    setPopupMode(QToolButton::InstantPopup);
    setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    setMenu(m_menu);
}

QAction* ChoiceMenuButton::addEntry(QActionGroup& group, const QString& text, int value,
                                    std::function<void()> picked) {
    QAction* action = m_menu->addAction(text);
    action->setCheckable(true);
    action->setData(value);
    group.addAction(action);
    connect(action, &QAction::triggered, this, std::move(picked));
    return action;
}

void ChoiceMenuButton::checkEntry(const QActionGroup& group, int value) {
    for (QAction* action : group.actions()) {
        action->setChecked(action->data().toInt() == value);
    }
}

void ChoiceMenuButton::addDefaultsEntry(std::function<void()> restore) {
    m_menu->addSeparator();
    connect(m_menu->addAction(tr("По умолчанию")), &QAction::triggered, this, std::move(restore));
}

}  // namespace plitvane::ui
