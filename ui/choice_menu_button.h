#pragma once

#include <QToolButton>
#include <functional>

class QActionGroup;
class QAction;
class QMenu;

namespace plitvane::ui {

/// A small "…" button beside an action's checkbox: a click opens its menu of choices, which
/// ends with a way back to the defaults.
class ChoiceMenuButton : public QToolButton {
    Q_OBJECT

  public:
    ChoiceMenuButton(QWidget* parent, const QString& objectName, const QString& accessibleName);

  signals:
    /// The user chose something else.
    void choiceChanged();

  protected:
    QMenu& choiceMenu() const { return *m_menu; }
    /// Adds to the menu a checkable entry of `group` that stands for `value`; `picked` runs when
    /// the user picks it.
    QAction* addEntry(QActionGroup& group, const QString& text, int value,
                      std::function<void()> picked);
    /// Checks the entry of `group` that stands for `value`, and no other.
    static void checkEntry(const QActionGroup& group, int value);
    /// Ends the menu with "По умолчанию", which runs `restore`.
    void addDefaultsEntry(std::function<void()> restore);

  private:
    QMenu* m_menu;
};

}  // namespace plitvane::ui
