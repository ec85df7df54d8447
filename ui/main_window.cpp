#include "ui/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "core/run/batch_run.h"
#include "core/run/batch_texts.h"
#include "core/undo/undo_texts.h"
#include "platform/system.h"
#include "ui/aligned_layout.h"
#include "ui/clickable_label.h"
#include "ui/directory_list_box.h"
#include "ui/drive_combo_box.h"
#include "ui/error_box.h"
#include "ui/file_filters.h"
#include "ui/file_list_box.h"
#include "ui/footer_settings.h"
#include "ui/message_dialog.h"
#include "ui/preview_texts.h"
#include "ui/splitter_bar.h"
#include "ui/threaded_window_port.h"
#include "ui/tool_tip_timing.h"
#include "ui/url_opener.h"

namespace plitvane::ui {

namespace {

constexpr int kWindowFontPixels = 11;
constexpr int kTitleFontPixels = 24;
constexpr int kHeadingFontPixels = 19;
const QColor kGray(128, 128, 128);
const QColor kLinkBlue(0, 0, 255);

// The fonts of the design where they exist, else the nearest sans-serif fonts with Cyrillic.
QFont fontOf(const char* designFamily, int pixels) {
    QFont font;
    font.setFamilies({designFamily, "Liberation Sans", "DejaVu Sans", "sans-serif"});
    font.setPixelSize(pixels);
    return font;
}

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

// The descriptions and mask strings of a filter string "description|mask|...".
std::vector<std::pair<QString, QString>> filterEntries(const QString& filter) {
    const QStringList pieces = filter.split(QLatin1Char('|'));
    std::vector<std::pair<QString, QString>> entries;
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) {
        entries.emplace_back(pieces[i], pieces[i + 1]);
    }
    return entries;
}

constexpr int kStartButtonRepaintMs = 15;
// The least that a list or tree keeps when the window is made small: a few rows of a name.
constexpr int kListMinimumWidth = 60;
constexpr int kListMinimumHeight = 48;
constexpr int kFilterMinimumCharacters = 8;
constexpr int kLinkGap = 8;
constexpr int kToolTipDelayMs = 500;
constexpr int kToolTipShowMs = 2500;

// The text height that the design's window font has on this screen: 13 pixels at 96 dots per
// inch, in proportion elsewhere. A stand-in font's own height says nothing about the screen, and
// scaling by it would shrink the design for a font that is merely drawn a little smaller.
int designTextHeightOnScreen(const QScreen* screen) {
    const double dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
    return qRound(kDesignTextHeight * dpi / 96.0);
}

}  // namespace

MainWindow::MainWindow(UrlOpener& opener, const std::string& startFolder, FileLayer fileLayer,
                       JournalStore* journals)
    : m_opener(opener),
      m_fileLayer(std::move(fileLayer)),
      m_journals(journals),
      m_collation(NameCollation::environmentLocale()),
      m_startFolder(startFolder) {
    setObjectName("MForm");
    setWindowTitle(kWindowTitle);
    setFont(fontOf("MS Sans Serif", kWindowFontPixels));
    m_scale = designTextHeightOnScreen(screen()) / static_cast<double>(kDesignTextHeight);

    createContentArea();
    createControls();
    bindControls();
    placeMailLink();
    setUpViews(startFolder);
    setUpMethodGroup();
    setUpTabOrder();
    connectHandlers();
    resize(openingSize());
    m_sinceStartButtonPaint.start();
}

MainWindow::~MainWindow() {
    if (m_previewThread.joinable()) {
        m_previewThread.join();  // a plan takes a moment; its result is then dropped
    }
    // A run or an undo still going is asked to stop, and a run's last calls to the window are
    // served.
    if (runGoing()) {
        m_stopRequested = true;
        if (m_work == Work::Run) {
            m_runPort->release();
        }
        while (runGoing()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    }
}

// The design size where the screen's free area holds it with the window's frame, else the free
// area less the frame; never below the size at which the controls stop overlapping.
QSize MainWindow::openingSize() const {
    const QSize design(scaled(kDesignClientWidth), scaled(kDesignClientHeight));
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
}

AlignedLayout* MainWindow::layoutOf(QWidget* container) const {
    const auto found = std::find_if(m_layouts.begin(), m_layouts.end(),
                                    [&](const auto& entry) { return entry.first == container; });
    return found->second;
}

int MainWindow::scaled(int designPixels) const {
    return qRound(designPixels * m_scale);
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

void MainWindow::createControls() {
    m_controls[""] = m_content;
    m_layouts.emplace_back(m_content, new AlignedLayout(m_content, 0));
    for (const ControlDescription& description : mainFormDescription()) {
        QWidget* container = m_controls.at(description.container);
        QWidget* widget = createControl(description, container);
        widget->setObjectName(description.name);
        m_controls[description.name] = widget;
        if (description.kind == ControlKind::Panel) {
            m_layouts.emplace_back(widget,
                                   new AlignedLayout(widget, scaled(description.borderWidth)));
        }
        const bool vertical =
            description.placement == Placement::Top || description.placement == Placement::Bottom;
        QRect fixed(scaled(description.x), scaled(description.y), scaled(description.width),
                    scaled(description.height));
        if (description.sizedToText) {
            fixed.setSize(widget->sizeHint());
        }
        layoutOf(container)->addControl(
            widget, description.placement,
            vertical ? scaled(description.height) : scaled(description.width), fixed);
        if (!description.visible) {
            widget->setVisible(false);
            widget->setEnabled(false);
        }
    }
}

QWidget* MainWindow::createControl(const ControlDescription& description, QWidget* container) {
    const QString text = QString::fromUtf8(description.text);
    QWidget* widget = nullptr;
    switch (description.kind) {
        case ControlKind::Panel:
            widget = new QWidget(container);
            break;
        case ControlKind::Label: {
            auto* label = new ClickableLabel(text, container);
            label->setWordWrap(description.wordWrap);
            const bool heading = description.style == TextStyle::Heading;
            label->setAlignment(heading ? Qt::AlignLeft | Qt::AlignVCenter
                                        : Qt::AlignLeft | Qt::AlignTop);
            widget = label;
            break;
        }
        case ControlKind::Splitter: {
            // It resizes the control that touches it on its left.
            AlignedLayout* layout = layoutOf(container);
            widget = new SplitterBar(container, layout->lastChild(Placement::Left), layout);
            break;
        }
        case ControlKind::PushButton:
            widget = new QPushButton(text, container);
            break;
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(text, container);
            box->setChecked(description.checked);
            widget = box;
            break;
        }
        case ControlKind::RadioButton: {
            auto* button = new QRadioButton(text, container);
            button->setChecked(description.checked);
            widget = button;
            break;
        }
        case ControlKind::DriveSelector:
            widget = new DriveComboBox(container);
            break;
        case ControlKind::FilterSelector:
            widget = new QComboBox(container);
            break;
        case ControlKind::DirectoryTree:
            widget = new DirectoryListBox(container, m_collation);
            widget->setMinimumSize(scaled(kListMinimumWidth), scaled(kListMinimumHeight));
            break;
        case ControlKind::FileList:
            widget = new FileListBox(container, m_collation);
            widget->setMinimumSize(scaled(kListMinimumWidth), scaled(kListMinimumHeight));
            break;
    }
    applyTextStyle(widget, description.style);
    if (*description.toolTip != '\0') {
        widget->setToolTip(QString::fromUtf8(description.toolTip));
        new ToolTipTiming(widget, kToolTipDelayMs, kToolTipShowMs);
    }
    return widget;
}

// The mail link stands 64 design pixels right of the web link, or just right of the web link's
// text where that is wider, so that the two links never overlap.
void MainWindow::placeMailLink() {
    AlignedLayout* links = layoutOf(m_siteLink->parentWidget());
    const QRect site = links->fixedGeometry(m_siteLink);
    QRect mail = links->fixedGeometry(m_mailLink);
    mail.moveLeft(std::max(mail.left(), site.right() + 1 + scaled(kLinkGap)));
    links->setFixedGeometry(m_mailLink, mail);
}

void MainWindow::applyTextStyle(QWidget* widget, TextStyle style) const {
    QPalette palette = widget->palette();
    QFont font = this->font();
    switch (style) {
        case TextStyle::Window:
            return;
        case TextStyle::Title:
            font = fontOf("Arial", scaled(kTitleFontPixels));
            break;
        case TextStyle::Heading:
            font = fontOf("Arial", scaled(kHeadingFontPixels));
            palette.setColor(QPalette::WindowText, kGray);
            palette.setColor(QPalette::ButtonText, kGray);
            break;
        case TextStyle::Caption:
            palette.setColor(QPalette::WindowText, kGray);
            break;
        case TextStyle::Link:
            font.setUnderline(true);
            palette.setColor(QPalette::WindowText, kLinkBlue);
            widget->setCursor(Qt::PointingHandCursor);
            break;
    }
    widget->setFont(font);
    widget->setPalette(palette);
}

void MainWindow::setUpViews(const std::string& startFolder) {
    auto* filter = m_filter;
    for (const auto& [description, mask] : filterEntries(QString::fromUtf8(kFileFilter))) {
        filter->addItem(description, mask);
    }
    // It follows the list's width; a long description must not hold the window wide.
    filter->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    filter->setMinimumContentsLength(kFilterMinimumCharacters);
    auto* files = m_fileList;
    connect(filter, &QComboBox::currentIndexChanged, files, [filter, files](int index) {
        showFolderError(files, files->setMask(filter->itemData(index).toString().toStdString()));
    });
    m_volumes = mountedVolumes();
    linkDriveAndTree(m_sourceDrives, m_sourceTree);
    linkDriveAndTree(m_whereDrives, m_whereTree);
    auto* tree = m_sourceTree;
    connect(tree, &DirectoryListBox::folderChanged, files,
            [files](const std::string& folder, FolderFiles& fresh) {
                showFolderError(files, files->setFolder(folder, &fresh));
            });
    m_sourceDrives->setVolumes(m_volumes);
    if (tree->setFolder(startFolder)) {
        tree->setFolder("/");  // a start folder that cannot be read: start at the root
    }
}

// A drive selector and its tree follow each other: picking a volume takes the tree to the
// folder last visited there (the root when none was), and the selector shows the volume of
// the tree's folder.
void MainWindow::linkDriveAndTree(DriveComboBox* selector, DirectoryListBox* tree) {
    connect(tree, &DirectoryListBox::folderChanged, selector,
            [this, selector](const std::string& folder, FolderFiles&) {
                if (const Volume* volume = volumeOf(m_volumes, folder)) {
                    m_lastVisited[volume->mountPath] = folder;
                }
                selector->showVolumeOf(folder);
            });
    connect(selector, &DriveComboBox::volumePicked, tree,
            [this, selector, tree](const std::string& mountPath) {
                const auto visited = m_lastVisited.find(mountPath);
                const std::error_code error =
                    tree->setFolder(visited != m_lastVisited.end() ? visited->second : mountPath);
                if (error) {
                    selector->showVolumeOf(tree->currentFolder());
                    showFolderError(this, error);
                }
            });
}

void MainWindow::setUpMethodGroup() {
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

void MainWindow::setUpTabOrder() {
    for (std::size_t i = 1; i < std::size(kTabOrder); ++i) {
        setTabOrder(control(kTabOrder[i - 1]), control(kTabOrder[i]));
    }
}

void MainWindow::connectHandlers() {
    connect(m_startButton, &QPushButton::clicked, this, &MainWindow::StartButtonClick);
    connect(new QShortcut(QKeySequence::Undo, this), &QShortcut::activated, this,
            &MainWindow::undoLastRun);
    connect(m_whereBox, &QCheckBox::clicked, this, &MainWindow::WhereCheckBoxClick);
    connect(m_splitter, &SplitterBar::moved, this, &MainWindow::Splitter1Moved);
    connect(m_siteLink, &ClickableLabel::clicked, this, &MainWindow::Label8Click);
    connect(m_mailLink, &ClickableLabel::clicked, this, &MainWindow::Label10Click);
    connect(m_promoLabel, &ClickableLabel::clicked, this, &MainWindow::Label12Click);
    // The preview follows every change of what a run would do.
    for (QAbstractButton* choice : std::initializer_list<QAbstractButton*>{
             m_renamingButton, m_copyButton, m_translitBox, m_numbersBox, m_whereBox}) {
        connect(choice, &QAbstractButton::toggled, this, &MainWindow::schedulePreview);
    }
    connect(m_fileList, &FileListBox::changed, this, &MainWindow::schedulePreview);
    connect(m_whereTree, &DirectoryListBox::folderChanged, this, &MainWindow::schedulePreview);
}

// ---- Handlers ----

// Where the desktop has no program for an address, the address is shown, to be used by hand.
void MainWindow::openAddress(const char* address) {
    if (!m_opener.open(address)) {
        MessageDialog message(this, "Не удалось открыть адрес:\r" + std::string(address),
                              DialogKind::Information, kOkButtons);
        message.ask();
    }
}

void MainWindow::StartButtonClick() {
    if (runGoing()) {
        return;
    }
    m_stopRequested = false;
    m_closeAfterRun = false;
    m_work = Work::Run;
    m_runPort = std::make_shared<ThreadedWindowPort>(*this, *this);
    setControlsTakeInput(false);
    m_runThread = std::thread([this, files = makeFileLayer()] {
        const BatchReport report = BatchRun(*m_runPort, *files,
                                            {.collisions = CollisionRule::Report,
                                             .sourceEntries = nullptr,
                                             .journals = m_journals,
                                             .undoHint = kWindowUndoHint,
                                             .stop = &m_stopRequested});
        QMetaObject::invokeMethod(
            this, [this, id = report.journalId, done = report.done] { runEnded(id, done); },
            Qt::QueuedConnection);
    });
}

std::unique_ptr<FileFunctions> MainWindow::makeFileLayer() const {
    return m_fileLayer ? m_fileLayer() : plitvane::makeFileLayer();
}

// On the window's thread, after every call of the run has been served.
void MainWindow::runEnded(std::string journalId, std::int64_t done) {
    m_runThread.join();
    m_work = Work::None;
    m_runPort->showLatestCaption();
    m_runPort.reset();
    if (!journalId.empty()) {
        // The run that went last is the one to undo; one that did nothing leaves nothing to undo.
        m_lastRunId = done > 0 ? std::move(journalId) : std::string();
        m_lastRunDone = done;
    }
    setControlsTakeInput(true);
    schedulePreview();
    emit runFinished();
    if (m_closeAfterRun) {
        close();
    }
}

void MainWindow::undoLastRun() {
    if (runGoing() || m_journals == nullptr || m_lastRunId.empty()) {
        return;
    }
    if (ShowMessageDialog(undoQuestion(m_lastRunDone), DialogKind::Confirmation,
                          {DialogButton::Yes, DialogButton::No}) != DialogAnswer::Yes) {
        return;
    }
    setControlsTakeInput(false);
    m_startButton->setEnabled(false);
    m_stopRequested = false;
    m_work = Work::Undo;
    m_runThread = std::thread([this, id = m_lastRunId, files = makeFileLayer()] {
        UndoReport report;
        std::string unavailable = m_journals->folder();
        // The journal is held from before it is read to the undo's last mark.
        const Result<std::unique_ptr<JournalSink>> held = m_journals->reopen(id);
        Result<Journal> journal = held ? m_journals->read(id) : Result<Journal>(held.error());
        std::error_code error = journal.error();
        if (journal) {
            const UndoPlan plan = PlanUndo(std::move(*journal), *files);
            error = plan.error;
            unavailable = plan.unavailableFolder;
            if (!error) {
                report = CarryOutUndo(plan, *files, held->get(), &m_stopRequested);
            }
        }
        if (error) {
            report.failures.push_back({unavailable, {}, UndoAction::MoveBack, error});
        }
        QMetaObject::invokeMethod(
            this, [this, report = std::move(report)] { undoEnded(report); }, Qt::QueuedConnection);
    });
}

void MainWindow::undoEnded(const UndoReport& report) {
    m_runThread.join();
    m_work = Work::None;
    if (report.failures.empty()) {
        m_lastRunId.clear();  // all of it is back: nothing is left to undo
    }
    ShowMessageDialog(undoCompletionText(report), DialogKind::Information, kOkButtons);
    RefreshFileList();
    m_startButton->setEnabled(true);
    setControlsTakeInput(true);
    schedulePreview();
    emit runFinished();
}

// ---- The preview ----

// Every change of the choices, the destination or the list asks for a new preview; changes
// within one pass of the event loop make one.
void MainWindow::schedulePreview() {
    if (m_previewQueued) {
        return;
    }
    m_previewQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_previewQueued = false;
        refreshPreview();
    });
}

void MainWindow::refreshPreview() {
    if (runGoing()) {
        return;  // the list is read again at the run's end, which asks anew
    }
    ++m_previewGeneration;
    if (missingChoice(GetActionMode(),
                      {.numbering = GetNumbersOption(), .transliteration = GetTranslitOption()})) {
        m_fileList->showPreview(nullptr, {});  // the plain list
        return;
    }
    if (m_previewBusy) {
        m_previewAgain = true;
        return;
    }
    startPreview();
}

// The plan of the run that the start button would make now, from the same code as the run.
void MainWindow::startPreview() {
    m_previewBusy = true;
    m_previewAgain = false;
    if (m_previewThread.joinable()) {
        m_previewThread.join();
    }
    m_previewThread =
        std::thread([this, files = makeFileLayer(), names = m_fileList->sharedNames(),
                     others = m_fileList->others(), source = GetSourceDir(),
                     target = GetWhereOption() ? GetWhereDir() : GetSourceDir(),
                     options = NameOptions{.numbering = GetNumbersOption(),
                                           .transliteration = GetTranslitOption()},
                     transfer = transferFor(GetActionMode()), generation = m_previewGeneration]() {
            const std::vector<std::string_view> listed(names->begin(), names->end());
            // The list's own reading of the folder serves a plan whose target is that folder.
            FolderPlan result = PlanFromFolders(
                *files, source, target,
                {.listed = listed, .options = options, .transfer = transfer}, others.get());
            std::shared_ptr<const RunPlan> plan;
            if (!result.error) {
                plan = std::make_shared<const RunPlan>(std::move(result.plan));
            }
            QMetaObject::invokeMethod(
                this, [this, generation, plan] { previewReady(generation, plan); },
                Qt::QueuedConnection);
        });
}

void MainWindow::previewReady(std::uint64_t generation, std::shared_ptr<const RunPlan> plan) {
    m_previewThread.join();
    m_previewBusy = false;
    if (generation == m_previewGeneration && !runGoing()) {
        const QString counts = plan != nullptr ? previewCounts(*plan, GetActionMode()) : QString();
        m_fileList->showPreview(std::move(plan), counts);
    }
    if (m_previewAgain) {
        startPreview();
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

// The run waits while the question is open; a yes stops it after its current file.
bool MainWindow::askToStop() {
    m_runPort->hold();
    MessageDialog question(this, std::string(kStopQuestionText), DialogKind::Confirmation,
                           {DialogButton::Yes, DialogButton::No});
    const bool stop = question.ask() == DialogAnswer::Yes;
    if (stop) {
        m_stopRequested = true;
    }
    if (m_runPort) {
        m_runPort->release();  // the run may have ended while the question was open
    }
    return stop;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!runGoing()) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    if (m_work == Work::Undo) {
        return;  // an undo goes to its end
    }
    if (!m_closeAfterRun && askToStop()) {
        m_closeAfterRun = true;  // once the run's last message is dismissed
    }
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && runGoing()) {
        if (m_work == Work::Run) {
            askToStop();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::WhereCheckBoxClick() {
    const bool on = m_whereBox->isChecked();
    auto* tree = m_whereTree;
    if (on && tree->currentFolder().empty()) {
        // The destination views are built when first shown, at the start folder.
        m_whereDrives->setVolumes(m_volumes);
        tree->setFolder(m_startFolder);
    }
    for (QWidget* view :
         {static_cast<QWidget*>(m_whereTree), static_cast<QWidget*>(m_whereDrives)}) {
        view->setVisible(on);
        view->setEnabled(on);
    }
    layOutAll();
}

void MainWindow::FormResize() {
    layOutAll();
    QRect geometry = m_filter->geometry();
    geometry.setWidth(m_fileList->width());
    layoutOf(m_filter->parentWidget())->setFixedGeometry(m_filter, geometry);
    m_filter->setGeometry(geometry);
}

void MainWindow::Splitter1Moved() {
    FormResize();
}

void MainWindow::Label8Click() {
    openAddress(kSiteAddress);
}

void MainWindow::Label10Click() {
    openAddress(kMailAddress);
}

void MainWindow::Label12Click() {
    openAddress(kServiceAddress);
}

// Every container lays out its children now, parents first, also those not shown yet.
void MainWindow::layOutAll() {
    for (const auto& [container, layout] : m_layouts) {
        layout->setGeometry(container->rect());
    }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !m_activatedOnce) {
        m_activatedOnce = true;
        control(kTabOrder[0])->setFocus(Qt::OtherFocusReason);
    }
    return QWidget::event(event);
}

// The method group's arrow keys walk its buttons in their keyboard order, selecting as they go.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_content && event->type() == QEvent::Resize) {
        FormResize();  // the content area took its new size
    }
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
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

// ---- The window port ----

ActionMode MainWindow::GetActionMode() {
    if (m_renamingButton->isChecked()) {
        return ActionMode::Rename;
    }
    if (m_copyButton->isChecked()) {
        return ActionMode::Copy;
    }
    return ActionMode::None;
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

// A folder that cannot be read again is told in the error box here, so that the run still
// ends as every run does.
void MainWindow::RefreshFileList() {
    Result<FolderFiles> files = m_sourceTree->rebuild();
    showFolderError(this, files ? m_fileList->read(&*files) : files.error());
}

}  // namespace plitvane::ui
