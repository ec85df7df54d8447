#pragma once

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

#include "core/run/window_port.h"

class QPushButton;

namespace plitvane::ui {

/// The modal message dialog of a run: "Information" or "Confirm" with its icon, the text
/// wrapped at half the screen's width (a carriage return starts a new line), selectable; a
/// list after kDetailsMark longer than kFailuresNamed lines in a scrolling area below it,
/// "Подробнее"; the buttons in one row in the order Yes, No, OK, Cancel, No to All, Yes to All.
/// Enter chooses OK where it is shown, else Yes; Escape Cancel, else No, else OK; the close box
/// answers Cancel.
class MessageDialog : public QDialog {
    Q_OBJECT

  public:
    MessageDialog(QWidget* parent, const std::string& text, DialogKind kind, DialogButtons buttons);

    DialogAnswer answer() const { return m_answer; }
    /// The buttons in the order shown.
    const std::vector<QPushButton*>& buttons() const { return m_buttons; }
    /// Shows the dialog modally and returns how it was closed.
    DialogAnswer ask();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void finishWith(DialogAnswer answer);
    QWidget* createDetails(const QStringList& lines, int width);

    std::vector<QPushButton*> m_buttons;
    DialogAnswer m_escapeAnswer = DialogAnswer::OK;
    DialogAnswer m_answer = DialogAnswer::Cancel;
};

/// The dialog's text as shown: carriage returns become line breaks.
QString dialogText(const std::string& text);

}  // namespace plitvane::ui
