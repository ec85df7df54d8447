#include "ui/history_window.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "core/run/batch_texts.h"
#include "core/run/run_actions.h"
#include "names/name_text.h"
#include "ui/local_days.h"
#include "ui/translit_texts.h"
#include "ui/window_language.h"

namespace plitvane::ui {

namespace {

// The state stands before the folders, whose paths can be long: it is never pushed out of
// sight.
enum Column { When, Method, Done, State, Folder, Target, Id };

constexpr int kIdRole = Qt::UserRole;
constexpr int kUndoableRole = Qt::UserRole + 1;

// A run with nothing done, one already undone and one still going offer nothing to undo; with 3
// files done, a run in another state does.
bool undoable(RunState state, std::int64_t done) {
    return done > 0 && state != RunState::Undone && state != RunState::Running;
}

}  // namespace

HistoryWindow::HistoryWindow(JournalStore& journals, FileLayerMaker fileLayer, QWidget* parent)
    : QDialog(parent), m_journals(journals), m_fileLayer(std::move(fileLayer)) {
    setObjectName("HistoryWindow");
    setWindowTitle(tr("История обработок"));
    createControls();
    reload();
}

HistoryWindow::~HistoryWindow() {
    // Destroying a joinable std::thread ends the program, and the reader uses members of this
    // window, so destruction waits for a reading to finish.
    if (m_reader.joinable()) {
        m_reader.join();
    }
}

void HistoryWindow::createControls() {
    m_list = new QTreeWidget(this);
    m_list->setObjectName("HistoryList");
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setHeaderLabels({tr("Когда"), tr("Способ"), tr("Файлов"), tr("Состояние"), tr("Папка"),
                             tr("Куда"), tr("Номер")});
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The folders share what the other columns leave, cut in the middle: both ends of a path
    // tell most.
    for (const Column folder : {Folder, Target}) {
        m_list->header()->setSectionResizeMode(folder, QHeaderView::Stretch);
    }
    m_list->setTextElideMode(Qt::ElideMiddle);
    auto* buttons = new QDialogButtonBox(this);
    m_undoButton = buttons->addButton(tr("Отменить"), QDialogButtonBox::ActionRole);
    m_undoButton->setObjectName("HistoryUndoButton");
    buttons->addButton(tr("Закрыть"), QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_undoButton, &QPushButton::clicked, this, &HistoryWindow::onUndoClicked);
    connect(m_list, &QTreeWidget::currentItemChanged, this, &HistoryWindow::updateUndoButton);
    connect(m_list, &QTreeWidget::itemActivated, this, &HistoryWindow::onUndoClicked);
    // As wide as its columns want, within the screen (800 x 600 included).
    const QRect screen =
        (parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen())
            ->availableGeometry();
    // On an 800 x 600 screen with nothing taken from it, the size stays within 780 x 540.
    resize(std::min(fontMetrics().averageCharWidth() * 110, screen.width() - 20),
           std::min(fontMetrics().height() * 24, screen.height() - 60));
    updateUndoButton();
}

// A reading asked for while one goes follows it, so that the last word is the newest.
void HistoryWindow::reload() {
    if (m_reading) {
        m_readAgain = true;
        return;
    }
    // The last reader may have ended, but it stays joinable until joined, and assigning over a
    // joinable thread would end the program.
    if (m_reader.joinable()) {
        m_reader.join();
    }
    m_reading = true;
    m_reader = std::thread([this] {
        // A store that cannot be listed shows no runs, as an empty one does.
        const std::unique_ptr<FileFunctions> files = m_fileLayer();
        std::vector<KeptRun> rows = keptRuns(m_journals, files.get()).valueOr({});
        // Widgets may be touched only on the window's thread, so the rows travel there by a queued
        // call; m_reading is cleared there too and needs no lock.
        QMetaObject::invokeMethod(
            this,
            [this, rows = std::move(rows)] {
                m_reading = false;
                showRows(rows);
                // The flag is cleared before the new reading starts, so five requests during one
                // reading lead to one more, not five.
                if (std::exchange(m_readAgain, false)) {
                    reload();
                }
            },
            Qt::QueuedConnection);
    });
}

void HistoryWindow::showRows(const std::vector<KeptRun>& rows) {
    const QString selected = m_list->currentItem() != nullptr
                                 ? m_list->currentItem()->data(When, kIdRole).toString()
                                 : QString();
    const LocalDays days = localDays();
    m_list->clear();
    QTreeWidgetItem* current = nullptr;
    for (const KeptRun& row : rows) {
        const JournalHeader& header = row.header;
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(When,
                      QString::fromStdString(runTimeText(windowCatalogue(), header.start, days)));
        item->setText(Method, QString::fromUtf8(kindNoun(windowCatalogue(), runKindOf(header))));
        item->setText(Done, QString::fromStdString(groupedNumber(row.done)));
        item->setTextAlignment(Done, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(Folder, QString::fromStdString(nameToDisplayUtf8(header.folder)));
        item->setText(Target, QString::fromStdString(nameToDisplayUtf8(header.target)));
        item->setText(State, QString::fromUtf8(runStateText(windowCatalogue(), row.state)));
        item->setText(Id, QString::fromStdString(row.id));
        item->setToolTip(Folder, item->text(Folder));
        item->setToolTip(Target, item->text(Target));
        item->setToolTip(Method, actionsNote(actionsFrom(header.actions)));
        item->setData(When, kIdRole, QString::fromStdString(row.id));
        item->setData(When, kUndoableRole, undoable(row.state, row.done));
        if (current == nullptr || item->data(When, kIdRole).toString() == selected) {
            current = item;
        }
    }
    m_list->setCurrentItem(current);
    updateUndoButton();
    if (std::exchange(m_firstRows, false)) {
        fitColumns();
    }
    emit reloaded();
}

// The first rows widen the window to show every column whole, as far as the screen allows.
void HistoryWindow::fitColumns() {
    const int wanted = m_list->header()->length() + 2 * m_list->frameWidth() +
                       m_list->verticalScrollBar()->sizeHint().width() +
                       layout()->contentsMargins().left() + layout()->contentsMargins().right();
    // On a screen 1000 wide the room is 900: a window 800 wide that wants 1300 becomes 900, and
    // one already wider keeps its width.
    const int room = screen() != nullptr ? screen()->availableGeometry().width() * 9 / 10 : wanted;
    resize(std::max(width(), std::min(wanted, room)), height());
}

void HistoryWindow::setUndoAllowed(bool allowed) {
    m_undoAllowed = allowed;
    updateUndoButton();
}

void HistoryWindow::updateUndoButton() {
    const QTreeWidgetItem* item = m_list->currentItem();
    m_undoButton->setEnabled(m_undoAllowed && item != nullptr &&
                             item->data(When, kUndoableRole).toBool());
}

void HistoryWindow::onUndoClicked() {
    // Activating a row arrives here too, past the button, so its state is checked; enabled also
    // means that there is a current item.
    if (m_undoButton->isEnabled()) {
        emit undoRequested(m_list->currentItem()->data(When, kIdRole).toString().toStdString());
    }
}

}  // namespace plitvane::ui
