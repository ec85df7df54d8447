#include "ui/main_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "core/run/batch_texts.h"
#include "platform/folder_paths.h"
#include "platform/path_text.h"
#include "platform/system.h"
#include "ui/aligned_layout.h"
#include "ui/clickable_label.h"
#include "ui/directory_list_box.h"
#include "ui/drive_combo_box.h"
#include "ui/error_box.h"
#include "ui/file_list_box.h"
#include "ui/filter_box.h"
#include "ui/folder_error_text.h"
#include "ui/folder_views.h"
#include "ui/folder_watch.h"
#include "ui/footer_settings.h"
#include "ui/history_window.h"
#include "ui/local_days.h"
#include "ui/message_dialog.h"
#include "ui/numbering_choice_button.h"
#include "ui/place_memory.h"
#include "ui/preview_controller.h"
#include "ui/splitter_bar.h"
#include "ui/translit_choice_button.h"
#include "ui/translit_texts.h"
#include "ui/url_opener.h"
#include "ui/window_language.h"

namespace plitvane::ui {

namespace {

constexpr int kWindowFontPixels = 11;

constexpr int kLinkGap = 8;
// The "…" buttons beside the action checkboxes, in design pixels.
constexpr int kChoiceButtonGap = 2;
constexpr int kChoiceButtonWidth = 18;

// The local file or folder that a drop carries first, as the file system's bytes; none where
// it carries none.
std::optional<std::string> droppedPath(const QMimeData& data) {
    const QList<QUrl> urls = data.urls();
    if (urls.isEmpty() || !urls.front().isLocalFile()) {
        return std::nullopt;
    }
    return pathFromUtf16(urls.front().toLocalFile().toStdU16String());
}

// The window only reads where a drop points: it answers a copy, else a link, and never a move,
// which would tell a source that deletes what was moved to delete the file. Whether it took
// the drop.
bool takeAsCopy(QDropEvent& event) {
    const Qt::DropActions offered = event.possibleActions();
    const Qt::DropAction answer = offered.testFlag(Qt::CopyAction)   ? Qt::CopyAction
                                  : offered.testFlag(Qt::LinkAction) ? Qt::LinkAction
                                                                     : Qt::IgnoreAction;
    if (answer == Qt::IgnoreAction) {
        event.ignore();
        return false;
    }
    event.setDropAction(answer);
    event.accept();
    return true;
}

}  // namespace

MainWindow::MainWindow(UrlOpener& opener, const std::string& startFolder, FileLayer fileLayer,
                       JournalStore* journals)
    : m_opener(opener),
      m_collation(makeNameCollation(collationLocaleFromEnvironment())),
      m_builder(designScaleOn(screen()), windowFont(kWindowFontPixels), *m_collation),
      m_journals(journals),
      m_startFolder(startFolder) {
    setObjectName("MForm");
    setWindowTitle(kWindowTitle);
    setAcceptDrops(true);
    setFont(windowFont(kWindowFontPixels));
    if (!fileLayer) {
        fileLayer = [] { return plitvane::makeFileLayer(); };
    }
    m_fileLayer = fileLayer;
    m_runs = std::make_unique<RunController>(*this, fileLayer, journals);
    createContentArea();
    m_form = m_builder.build(m_content, mainFormDescription());
    bindControls();
    m_preview = std::make_unique<PreviewController>(*this, *m_fileList, fileLayer,
                                                    [this] { return runGoing(); });
    placeMailLink();
    placeHistoryLink();
    placeChoiceButtons();
    setUpViews(startFolder);
    setUpMethodGroup();
    setUpTabOrder();
    connectHandlers();
    resize(openingSize());
}

MainWindow::~MainWindow() {
    m_preview.reset();  // a plan takes a moment; its result is then dropped
    // A run or an undo still going is asked to stop, and a run's last calls to the window are
    // served while its controls stand; the window does nothing more at its end.
    disconnect(m_runs.get(), nullptr, this, nullptr);
    m_runs.reset();
    m_fileList->dropKeysAhead();  // they are made with the collation, which goes first
}

// The design size where the screen's free area holds it with the window's frame, else the free
// area less the frame; never below the size at which the controls stop overlapping.
QSize MainWindow::openingSize() const {
    const QSize design(m_builder.scaled(kDesignClientWidth), m_builder.scaled(kDesignClientHeight));
    if (screen() == nullptr) {
        return design;
    }
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const int frame = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    const QSize room = screen()->availableGeometry().size() - QSize(2 * frame, titleBar + frame);
    return design.boundedTo(room).expandedTo(minimumSizeHint());
}

void MainWindow::bindControls() {
    m_startButton = control<QPushButton>("StartButton");
    m_fileList = control<FileListBox>("FileListBox");
    m_sourceTree = control<DirectoryListBox>("DirectoryListBox");
    m_whereTree = control<DirectoryListBox>("WhereDirectoryListBox");
    m_sourceDrives = control<DriveComboBox>("DriveComboBox");
    m_whereDrives = control<DriveComboBox>("WhereDriveComboBox");
    m_filter = control<QComboBox>("FilterComboBox");
    m_translitBox = control<QCheckBox>("TranslitCheckBox");
    m_numbersBox = control<QCheckBox>("NumbersCheckBox");
    m_whereBox = control<QCheckBox>("WhereCheckBox");
    m_renamingButton = control<QRadioButton>("RenamingRadioButton");
    m_copyButton = control<QRadioButton>("CopyRadioButton");
    m_splitter = control<SplitterBar>("Splitter1");
    m_siteLink = control<ClickableLabel>("Label8");
    m_mailLink = control<ClickableLabel>("Label10");
    m_promoLabel = control<ClickableLabel>("Label12");
    // A gap before the maker's name: wrapped to its last pixel, the advertisement would read on
    // into it ("интернет-Сделано в Ombrisk").
    m_promoLabel->setContentsMargins(0, 0, m_builder.scaled(kLinkGap), 0);
    m_historyLink = control<ClickableLabel>("HistoryLink");
}

// The controls stand on a content area that never gets smaller than they need: on a screen too
// small for it (800 x 600 at 1.5x), the window shows what fits and scrolls to the rest.
void MainWindow::createContentArea() {
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName("ContentScroller");
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidgetResizable(true);
    m_content = new QWidget;
    m_content->installEventFilter(this);
    scroller->setWidget(m_content);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(scroller);
}

// The mail link stands 64 design pixels right of the web link, or just right of the web link's
// text where that is wider, so that the two links never overlap.
void MainWindow::placeMailLink() {
    AlignedLayout* links = m_form.layoutOf(m_siteLink->parentWidget());
    const QRect site = links->fixedGeometry(m_siteLink);
    QRect mail = links->fixedGeometry(m_mailLink);
    mail.moveLeft(std::max(mail.left(), site.right() + 1 + m_builder.scaled(kLinkGap)));
    links->setFixedGeometry(m_mailLink, mail);
}

// The history link ends where the start button ends; without a journal store there is no
// history to show.
void MainWindow::placeHistoryLink() {
    const QRect start =
        m_form.layoutOf(m_startButton->parentWidget())->fixedGeometry(m_startButton);
    AlignedLayout* strip = m_form.layoutOf(m_historyLink->parentWidget());
    QRect link = strip->fixedGeometry(m_historyLink);
    link.moveRight(start.right());
    strip->setFixedGeometry(m_historyLink, link);
    m_historyLink->setVisible(m_journals != nullptr);
}

// The choices of an action stand in a small button just right of its checkbox, so that every
// control of the design keeps its place.
void MainWindow::placeChoiceButtons() {
    m_translitChoice = new TranslitChoiceButton(m_translitBox->parentWidget());
    m_numbersChoice = new NumberingChoiceButton(m_numbersBox->parentWidget());
    for (const auto& [box, button] :
         {std::pair<QCheckBox*, QWidget*>{m_translitBox, m_translitChoice},
          {m_numbersBox, m_numbersChoice}}) {
        // Just after the checkbox's text, where its design width leaves no room in the column.
        AlignedLayout* layout = m_form.layoutOf(box->parentWidget());
        const QRect place = layout->fixedGeometry(box);
        const int textEnd = place.left() + std::min(place.width(), box->sizeHint().width());
        layout->addControl(button, Placement::Fixed, 0,
                           QRect(textEnd + m_builder.scaled(kChoiceButtonGap), place.top(),
                                 m_builder.scaled(kChoiceButtonWidth), place.height()));
    }
    showChoiceTooltips();
}

// The transliteration checkbox keeps its example, under the scheme chosen; the numbering
// checkbox names the choices that are not the defaults.
void MainWindow::showChoiceTooltips() {
    m_translitBox->setToolTip(translitTooltip(m_translitChoice->choice()));
    const QString numbering = numberingNote(m_numbersChoice->choice());
    m_numbersBox->setToolTip(numbering.isEmpty() ? QString()
                                                 : QStringLiteral("Нумерация: ") + numbering);
}

void MainWindow::onTranslitChoiceChanged() {
    showChoiceTooltips();
    m_preview->choicesChanged();
}

// The list takes the order at once, so that it shows what will be numbered.
void MainWindow::onNumberingChoiceChanged() {
    showChoiceTooltips();
    showFolderError(m_fileList, m_fileList->folder(),
                    m_fileList->setOrder(m_numbersChoice->choice()));
    watchShownFolders();  // an order by the files' dates or sizes watches them too
    m_preview->choicesChanged();
}

void MainWindow::setUpViews(const std::string& startFolder) {
    m_filterBox = new FilterBox(*m_filter);
    connect(m_filterBox, &FilterBox::masksChosen, this, &MainWindow::applyMasks);
    m_views = new FolderViews(*this,
                              {.sourceTree = *m_sourceTree,
                               .sourceDrives = *m_sourceDrives,
                               .whereTree = *m_whereTree,
                               .whereDrives = *m_whereDrives,
                               .fileList = *m_fileList},
                              [this](const std::string& text) { tell(text); });
    for (DirectoryListBox* view : {m_sourceTree, m_whereTree}) {
        connect(view, &DirectoryListBox::folderChanged, this, &MainWindow::watchShownFolders);
    }
    connect(m_views, &FolderViews::changedOnDisk, this, &MainWindow::onWatchedFolderChanged);
    openStartFolder(startFolder);
}

// A start folder that cannot be read opens the window at the nearest folder above it that
// can, and the window says why once it shows; a file opens its own folder without a word.
void MainWindow::openStartFolder(const std::string& startFolder) {
    if (std::optional<std::string> why = m_views->openNearest(startFolder)) {
        QTimer::singleShot(0, this, [this, text = std::move(*why)] { tell(text); });
    }
}

void MainWindow::applyMasks(const QString& masks) {
    showFolderError(m_fileList, m_fileList->folder(), m_fileList->setMask(masks.toStdString()));
}

const FolderWatch& MainWindow::folderWatch() const {
    return m_views->watch();
}

void MainWindow::watchShownFolders() {
    if (!runGoing()) {  // else watched again at its end
        m_views->watchShown(m_whereBox->isChecked());
    }
}

// While a run or an undo goes, its own changes are many and the list must stand: its end
// reads the views again.
void MainWindow::onWatchedFolderChanged() {
    if (!runGoing()) {
        readViewsAgain();
    }
}

void MainWindow::readViewsAgain() {
    if (m_views->readAgain(m_whereBox->isChecked())) {
        m_preview->schedule();  // the plan reads the destination again
    }
}

// Tells the user something, through the same dialog (or its stand-in in tests) as a run.
void MainWindow::tell(const std::string& text) {
    ShowMessageDialog(text, DialogKind::Information, kOkButtons);
}

void MainWindow::connectHandlers() {
    m_startButton->installEventFilter(this);
    connect(m_startButton, &QPushButton::clicked, this, &MainWindow::onStartClicked);
    setUpKeyActions();
    connect(m_historyLink, &ClickableLabel::clicked, this, &MainWindow::onHistoryRequested);
    connect(m_whereBox, &QCheckBox::clicked, this, &MainWindow::onWhereClicked);
    connect(m_translitChoice, &TranslitChoiceButton::choiceChanged, this,
            &MainWindow::onTranslitChoiceChanged);
    connect(m_numbersChoice, &NumberingChoiceButton::choiceChanged, this,
            &MainWindow::onNumberingChoiceChanged);
    connect(m_splitter, &SplitterBar::moved, this, &MainWindow::onSplitterMoved);
    connect(m_siteLink, &ClickableLabel::clicked, this, &MainWindow::onSiteLinkClicked);
    connect(m_mailLink, &ClickableLabel::clicked, this, &MainWindow::onMailLinkClicked);
    connect(m_promoLabel, &ClickableLabel::clicked, this, &MainWindow::onServiceLinkClicked);
    connect(m_runs.get(), &RunController::started, this, &MainWindow::onWorkStarted);
    connect(m_runs.get(), &RunController::finished, this, &MainWindow::onWorkFinished);
    connect(m_runs.get(), &RunController::planning, this, [this](bool going) {
        if (going) {
            setCursor(Qt::BusyCursor);
        } else {
            unsetCursor();
        }
    });
    // The preview follows every change of what a run would do.
    PreviewController* preview = m_preview.get();
    connect(m_methods, &QButtonGroup::idToggled, preview, &PreviewController::choicesChanged);
    for (QAbstractButton* choice :
         std::initializer_list<QAbstractButton*>{m_translitBox, m_numbersBox, m_whereBox}) {
        connect(choice, &QAbstractButton::toggled, preview, &PreviewController::choicesChanged);
    }
    connect(m_fileList, &FileListBox::changed, preview, &PreviewController::schedule);
    connect(m_whereTree, &DirectoryListBox::folderChanged, preview,
            &PreviewController::choicesChanged);
}

// ---- Handlers ----

// Where the desktop has no program for an address, the address is shown, to be used by hand.
void MainWindow::openAddress(const char* address) {
    if (!m_opener.open(address)) {
        MessageDialog message(this, tr("Не удалось открыть адрес:").toStdString() + "\r" + address,
                              DialogKind::Information, kOkButtons);
        message.ask();
    }
}

// A run takes the names that the list shows as the files of the folder under its name: where
// another program renamed, moved or swapped that folder since, the views are read again and
// nothing is started.
void MainWindow::onStartClicked() {
    if (const auto gone = m_views->folderGone(m_whereBox->isChecked())) {
        readViewsAgain();  // tells of a folder no longer there itself
        if (gone->replaced) {
            tell(folderSwappedText(gone->folder));
        }
        return;
    }
    // A run in place gives the list its new names: their sort keys are made while it goes.
    m_runs->startRun(m_fileList->sharedNames(), m_fileList->others(),
                     [list = m_fileList](std::shared_ptr<const RunPlan> plan) {
                         if (plan->inPlace) {
                             list->expectNewNames(std::move(plan));
                         }
                     });
}

void MainWindow::onUndoPressed() {
    m_runs->startUndo(std::nullopt, localDays());
}

void MainWindow::onHistoryRequested() {
    if (m_journals == nullptr) {
        return;
    }
    if (m_history == nullptr) {
        m_history = new HistoryWindow(*m_journals, m_fileLayer, this);
        connect(m_history, &HistoryWindow::undoRequested, this,
                [this](const std::string& id) { m_runs->startUndo(id, localDays()); });
        m_history->setUndoAllowed(!runGoing());
    } else {
        m_history->reload();
    }
    m_history->show();
    m_history->raise();
    m_history->activateWindow();
}

void MainWindow::onWorkStarted() {
    m_closeAfterRun = false;
    setControlsTakeInput(false);
    // A run's own changes are many (two events a file) and its end reads the views again:
    // nothing is watched meanwhile.
    m_views->watchNothing();
    if (m_history != nullptr) {
        m_history->setUndoAllowed(false);
    }
}

// On the window's thread, after every call of the run or the undo has been served.
void MainWindow::onWorkFinished() {
    setControlsTakeInput(true);
    watchShownFolders();
    if (m_history != nullptr) {
        m_history->setUndoAllowed(true);
        m_history->reload();
    }
    m_fileList->dropKeysAhead();  // a run whose list was not read again
    if (m_runs->lastRunChangedFiles()) {
        m_preview->noteListProcessed();
    } else {
        m_preview->schedule();
    }
    emit runFinished();
    if (m_closeAfterRun) {
        close();
    }
}

// While a run goes, the window repaints and takes the close box and Esc, but its controls take
// no input: the run reads them once, at its start.
void MainWindow::setControlsTakeInput(bool take) {
    // The source column, the file column and the options block hold every choice.
    for (QWidget* column :
         {m_sourceTree->parentWidget(), m_fileList->parentWidget(), m_whereBox->parentWidget()}) {
        column->setEnabled(take);
    }
    m_whereTree->setEnabled(take && m_whereBox->isChecked());
}

// The run or the undo waits while the question is open; a yes stops it after its current file
// or step.
bool MainWindow::askToStop() {
    return m_runs->askToStop([this] {
        const std::string_view text = m_runs->undoing() ? kUndoStopQuestionText : kStopQuestionText;
        MessageDialog question(this, std::string(windowCatalogue().tr(text)),
                               DialogKind::Confirmation, {DialogButton::Yes, DialogButton::No});
        return question.ask() == DialogAnswer::Yes;
    });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!runGoing()) {
        savePlaces();
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    if (!m_closeAfterRun && askToStop()) {
        m_closeAfterRun = true;  // once the run's last message is dismissed
    }
}

void MainWindow::rememberPlacesIn(PlaceMemory* memory) {
    m_places = memory;
    if (memory == nullptr) {
        return;
    }
    const Places places = memory->load();
    m_filterBox->show(places.masks);
    m_translitChoice->setChoice(places.translit);
    m_numbersChoice->setChoice(places.numbering);
    showChoiceTooltips();
    showFolderError(m_fileList, m_fileList->folder(), m_fileList->setOrder(places.numbering));
    m_rememberedDestination = places.destination;
    if (!places.geometry.isEmpty()) {
        restoreGeometry(places.geometry);
    }
}

void MainWindow::savePlaces() {
    if (m_places != nullptr) {
        m_places->save({.source = m_sourceTree->currentFolder(),
                        .destination = m_whereTree->currentFolder(),
                        .masks = QString::fromStdString(m_fileList->mask()),
                        .geometry = saveGeometry(),
                        .translit = m_translitChoice->choice(),
                        .numbering = m_numbersChoice->choice()});
    }
}

// A folder dropped on the window opens in the source view; a file, its folder.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!runGoing() && droppedPath(*event->mimeData())) {
        takeAsCopy(*event);
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    const std::optional<std::string> path = droppedPath(*event->mimeData());
    if (runGoing() || !path || !takeAsCopy(*event)) {
        return;
    }
    openDroppedPath(*path);
}

void MainWindow::openDroppedPath(const std::string& path) {
    if (const std::optional<std::string> why = m_views->openNearest(path)) {
        tell(*why);
    }
}

void MainWindow::onWhereClicked() {
    const bool on = m_whereBox->isChecked();
    if (on) {
        // The destination views are built when first shown, at the folder they were left at
        // last time, else at the start folder.
        m_views->showDestination(m_rememberedDestination.empty() ? m_startFolder
                                                                 : m_rememberedDestination);
    }
    for (QWidget* view :
         {static_cast<QWidget*>(m_whereTree), static_cast<QWidget*>(m_whereDrives)}) {
        view->setVisible(on);
        view->setEnabled(on);
    }
    watchShownFolders();
    m_form.layOutAll();
}

void MainWindow::onResized() {
    m_form.layOutAll();
    QRect geometry = m_filter->geometry();
    geometry.setWidth(m_fileList->width());
    m_form.layoutOf(m_filter->parentWidget())->setFixedGeometry(m_filter, geometry);
    m_filter->setGeometry(geometry);
}

void MainWindow::onSplitterMoved() {
    onResized();
}

void MainWindow::onSiteLinkClicked() {
    openAddress(kSiteAddress);
}

void MainWindow::onMailLinkClicked() {
    openAddress(kMailAddress);
}

void MainWindow::onServiceLinkClicked() {
    openAddress(kServiceAddress);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    onResized();
}

}  // namespace plitvane::ui
