// The window port: what a run reads of the window's controls, and how it drives the start
// button and the dialogs.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <QButtonGroup>
#include "ui/directory_list_box.h"
#include "ui/file_list_box.h"
#include "ui/main_window.h"
#include "ui/message_dialog.h"

namespace plitvane::ui {

namespace {

constexpr int kStartButtonRepaintMs = 15;

}  // namespace

ActionMode MainWindow::GetActionMode() {
    const int checked = m_methods->checkedId();
    return checked < 0 ? ActionMode::None : static_cast<ActionMode>(checked);
}

bool MainWindow::GetTranslitOption() {
    return m_translitBox->isChecked();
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
    repaintStartButton();
}

// What a person sees of the caption changes at once, but over a long run the button takes a
// new caption and paints it at most every few milliseconds, and always before a dialog and
// when the run is over (the button enabled again): setting and painting a caption for each of
// a hundred thousand files would cost more than some of the files.
void MainWindow::SetStartCaption(const std::string& caption) {
    m_pendingCaption = QString::fromStdString(caption);
    if (m_startButton->isEnabled() || m_sinceStartButtonPaint.elapsed() >= kStartButtonRepaintMs) {
        repaintStartButton();
    }
}

void MainWindow::repaintStartButton() {
    if (!m_pendingCaption.isNull()) {
        m_startButton->setText(m_pendingCaption);
        m_pendingCaption = QString();
    }
    m_startButton->repaint();
    m_sinceStartButtonPaint.restart();
}

DialogAnswer MainWindow::ShowMessageDialog(const std::string& text, DialogKind kind,
                                           DialogButtons buttons) {
    repaintStartButton();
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
