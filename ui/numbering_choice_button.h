#pragma once

#include "names/compose_new_name.h"
#include "ui/choice_menu_button.h"

class QActionGroup;
class QAction;
class QComboBox;
class QSpinBox;

namespace plitvane::ui {

/// The small "…" button beside the numbering checkbox: its menu chooses the order that the list
/// and the numbers follow (by name, by the time of the last change, by size; turned round), the
/// first number, the step and the width, and has a way back to the defaults.
class NumberingChoiceButton : public ChoiceMenuButton {
    Q_OBJECT

  public:
    explicit NumberingChoiceButton(QWidget* parent);

    NumberingChoice choice() const { return m_choice; }
    /// Shows `choice` as chosen; tells nobody.
    void setChoice(NumberingChoice choice);

  private:
    void choose(NumberingChoice choice);

    NumberingChoice m_choice;
    QActionGroup* m_orders;
    QAction* m_reverse;
    QSpinBox* m_start;
    QSpinBox* m_step;
    QComboBox* m_width;
};

/// The choice in a few words ("по дате изменения, с 5, шаг 2"); empty for the defaults.
QString numberingNote(const NumberingChoice& choice);

}  // namespace plitvane::ui
