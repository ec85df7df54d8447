// How the window takes the keyboard: the Tab order, the method group's arrow keys, Enter on
// the start button, Esc while a run goes, and the first control's focus.
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "ui/main_window.h"
#include "ui/numbering_choice_button.h"
#include "ui/translit_choice_button.h"

namespace plitvane::ui {

namespace {

// The keyboard order of the method group's arrow keys, which is not the order on screen.
constexpr const char* kMethodArrowOrder[] = {"RenamingRadioButton", "CopyRadioButton",
                                             "NoactionRadioButton"};

// The Tab order; hidden and disabled controls are passed over.
constexpr const char* kTabOrder[] = {
    "DirectoryListBox",   "DriveComboBox",       "FileListBox",         "FilterComboBox",
    "WhereDriveComboBox", "NoactionRadioButton", "RenamingRadioButton", "CopyRadioButton",
    "TranslitCheckBox",   "NumbersCheckBox",     "WhereCheckBox",       "WhereDirectoryListBox",
    "StartButton",
};

}  // namespace

// The method as one choice: each button's id is the method it stands for.
void MainWindow::setUpMethodGroup() {
    m_methods = new QButtonGroup(this);
    m_methods->addButton(control<QRadioButton>("NoactionRadioButton"),
                         static_cast<int>(ActionMode::None));
    m_methods->addButton(m_renamingButton, static_cast<int>(ActionMode::Rename));
    m_methods->addButton(m_copyButton, static_cast<int>(ActionMode::Copy));
    for (const char* name : kMethodArrowOrder) {
        auto* button = control<QRadioButton>(name);
        button->installEventFilter(this);
        // Only the selected button of the group is a Tab stop.
        auto updateStop = [button](bool checked) {
            button->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
        };
        updateStop(button->isChecked());
        connect(button, &QRadioButton::toggled, button, updateStop);
    }
}

// The window's keys as actions of its own, which any menu or toolbar could show later.
void MainWindow::addKeyAction(const QKeySequence& keys, const QString& text,
                              void (MainWindow::*handler)()) {
    auto* action = new QAction(text, this);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    connect(action, &QAction::triggered, this, handler);
}

void MainWindow::setUpKeyActions() {
    addKeyAction(QKeySequence::Undo, tr("Отменить последний запуск"), &MainWindow::onUndoPressed);
    addKeyAction(QKeySequence(Qt::CTRL | Qt::Key_H), tr("История запусков"),
                 &MainWindow::onHistoryRequested);
    addKeyAction(QKeySequence::Refresh, tr("Перечитать папки"),
                 &MainWindow::onWatchedFolderChanged);
}

void MainWindow::setUpTabOrder() {
    for (std::size_t i = 1; i < std::size(kTabOrder); ++i) {
        setTabOrder(control(kTabOrder[i - 1]), control(kTabOrder[i]));
    }
    // The choices' buttons stay out of the design's Tab order: from the keyboard, the context
    // menu key (Shift+F10) on an action's checkbox opens the same menu.
    for (const auto& [box, button] :
         {std::pair<QWidget*, QToolButton*>{m_translitBox, m_translitChoice},
          {m_numbersBox, m_numbersChoice}}) {
        button->setFocusPolicy(Qt::NoFocus);
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(box, &QWidget::customContextMenuRequested, button, [box = box, button = button] {
            button->menu()->popup(box->mapToGlobal(QPoint(0, box->height())));
        });
    }
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && runGoing()) {
        askToStop();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !m_activatedOnce) {
        m_activatedOnce = true;
        control(kTabOrder[0])->setFocus(Qt::OtherFocusReason);
    }
    return QWidget::event(event);
}

// Enter on the start button starts; the method group's arrow keys walk its buttons in their
// keyboard order, selecting as they go.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_content && event->type() == QEvent::Resize) {
        onResized();  // the content area took its new size
    }
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == m_startButton) {
        // Enter on the focused start button starts, as Space does.
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && m_startButton->isEnabled()) {
            m_startButton->click();
        }
        return enter || QWidget::eventFilter(watched, event);
    }
    const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
    const bool backward = key == Qt::Key_Left || key == Qt::Key_Up;
    if (!forward && !backward) {
        return QWidget::eventFilter(watched, event);
    }
    const auto count = static_cast<int>(std::size(kMethodArrowOrder));
    int at = 0;
    while (at < count && control(kMethodArrowOrder[at]) != watched) {
        ++at;
    }
    auto* next = control<QRadioButton>(kMethodArrowOrder[(at + (forward ? 1 : count - 1)) % count]);
    next->setChecked(true);
    next->setFocus(Qt::TabFocusReason);
    return true;
}

}  // namespace plitvane::ui
