#pragma once

#include "names/translit_scheme.h"
#include "ui/choice_menu_button.h"

class QActionGroup;

namespace plitvane::ui {

/// The small "…" button beside the transliteration checkbox: its menu chooses the scheme (each
/// with what it makes of an example) and the style, and has a way back to the defaults.
class TranslitChoiceButton : public ChoiceMenuButton {
    Q_OBJECT

  public:
    explicit TranslitChoiceButton(QWidget* parent);

    TranslitChoice choice() const { return m_choice; }
    /// Shows `choice` as chosen; tells nobody.
    void setChoice(TranslitChoice choice);

  private:
    void choose(TranslitChoice choice);

    TranslitChoice m_choice;
    QActionGroup* m_schemes;
    QActionGroup* m_styles;
};

}  // namespace plitvane::ui
