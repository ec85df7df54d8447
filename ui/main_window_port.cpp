// The window port: what a run reads of the window's controls (at the click, on the window's
// thread), and how it drives the start button and the dialogs.
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "ui/directory_list_box.h"
#include "ui/file_list_box.h"
#include "ui/main_window.h"
#include "ui/message_dialog.h"
#include "ui/numbering_choice_button.h"
#include "ui/translit_choice_button.h"

namespace plitvane::ui {

ActionMode MainWindow::GetActionMode() {
    const int checked = m_methods->checkedId();
    return checked < 0 ? ActionMode::None : static_cast<ActionMode>(checked);
}

bool MainWindow::GetTranslitOption() {
    return m_translitBox->isChecked();
}

TranslitChoice MainWindow::GetTranslitChoice() {
    return m_translitChoice->choice();
}

NumberingChoice MainWindow::GetNumberingChoice() {
    return m_numbersChoice->choice();
}

bool MainWindow::GetNumbersOption() {
    return m_numbersBox->isChecked();
}

bool MainWindow::GetWhereOption() {
    return m_whereBox->isChecked();
}

std::string MainWindow::GetSourceDir() {
    return m_sourceTree->currentFolder();
}

std::string MainWindow::GetWhereDir() {
    const std::string& where = m_whereTree->currentFolder();
    return where.empty() ? GetSourceDir() : where;
}

std::int32_t MainWindow::GetListCount() {
    return static_cast<std::int32_t>(m_fileList->names().size());
}

const std::string& MainWindow::GetListItem(std::int32_t i) {
    return m_fileList->names().at(static_cast<std::size_t>(i));
}

void MainWindow::SetStartEnabled(bool enabled) {
    m_startButton->setEnabled(enabled);
    m_startButton->repaint();
}

// The run's port sends a caption at most every few milliseconds: each is shown at once.
void MainWindow::SetStartCaption(const std::string& caption) {
    m_startButton->setText(QString::fromStdString(caption));
    m_startButton->repaint();
}

DialogAnswer MainWindow::ShowMessageDialog(const std::string& text, DialogKind kind,
                                           DialogButtons buttons) {
    if (m_showDialog) {
        return m_showDialog(text, kind, buttons);
    }
    MessageDialog dialog(this, text, kind, buttons);
    return dialog.ask();
}

// A folder that cannot be read again is told here, so that the run still ends as every run
// does.
void MainWindow::RefreshFileList() {
    readViewsAgain();
}

}  // namespace plitvane::ui
