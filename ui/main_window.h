#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/plan/name_collation.h"
#include "core/run/window_port.h"
#include "core/undo/journal_store.h"
#include "ui/form_builder.h"
#include "ui/run_controller.h"
#include "ui/volume_list.h"

class QButtonGroup;
class QComboBox;
class QKeySequence;
class QPushButton;
class QRadioButton;
class QCheckBox;

namespace plitvane::ui {

class ClickableLabel;
class DirectoryListBox;
class DriveComboBox;
class SplitterBar;
class FileListBox;
class FilterBox;
class FolderViews;
class FolderWatch;
class HistoryWindow;
class PlaceMemory;
class PreviewController;
class TranslitChoiceButton;
class NumberingChoiceButton;
class UrlOpener;

/// The main window: builds itself from its stored layout, answers the batch run through the
/// window port, lays its controls out and sends their input where it goes.
class MainWindow : public QWidget, public WindowPort {
    Q_OBJECT

  public:
    /// Shows a message and returns the answer; the window's own shows the modal dialog.
    using DialogShower =
        std::function<DialogAnswer(const std::string& text, DialogKind kind, DialogButtons)>;

    /// Makes the file layer of one run.
    using FileLayer = FileLayerMaker;

    /// `opener` opens the footer's addresses and must outlive the window. The views start at
    /// `startFolder`. Runs move files through what `fileLayer` makes (the system's own file
    /// functions where none is given) and keep their journals in `journals` (none: no journal,
    /// no undo), which must outlive the window.
    MainWindow(UrlOpener& opener, const std::string& startFolder, FileLayer fileLayer = {},
               JournalStore* journals = nullptr);
    ~MainWindow() override;

    /// The control of that name in the stored layout.
    template <typename Control = QWidget>
    Control* control(const char* name) const {
        return qobject_cast<Control*>(m_form.controls.at(name));
    }

    /// Takes the filter, the destination folder and the frame that `memory` kept, and keeps
    /// them there (with the source folder) when the window closes. `memory` must outlive the
    /// window; without one, the window remembers nothing.
    void rememberPlacesIn(PlaceMemory* memory);

    /// Replaces the modal dialog, for tests and benchmarks that answer by themselves.
    void setDialogShower(DialogShower shower) { m_showDialog = std::move(shower); }

    // The window port.
    ActionMode GetActionMode() override;
    bool GetTranslitOption() override;
    TranslitChoice GetTranslitChoice() override;
    NumberingChoice GetNumberingChoice() override;
    bool GetNumbersOption() override;
    bool GetWhereOption() override;
    std::string GetSourceDir() override;
    std::string GetWhereDir() override;
    std::int32_t GetListCount() override;
    const std::string& GetListItem(std::int32_t i) override;
    void SetStartEnabled(bool enabled) override;
    void SetStartCaption(const std::string& caption) override;
    DialogAnswer ShowMessageDialog(const std::string& text, DialogKind kind,
                                   DialogButtons buttons) override;
    void RefreshFileList() override;

    /// Whether a run or an undo is going (on the worker thread).
    bool runGoing() const { return m_runs != nullptr && m_runs->going(); }

    /// A click on the start button starts a run on a worker thread and returns; runFinished()
    /// comes when the run is over.
    void onStartClicked();
    /// Ctrl+Z: says what it will undo and asks, then undoes the newest run of the journal store
    /// with something left to undo on the worker thread of the runs; runFinished() comes when
    /// the undo is over.
    void onUndoPressed();
    /// Ctrl+H and the link "История": shows the history of the runs, made on first use.
    void onHistoryRequested();
    /// F5, a change in a shown folder made by anyone, and the end of a run or an undo: the
    /// views read their folders again; a folder gone takes its view to the nearest folder
    /// above it, and the window says so.
    void readViewsAgain();
    /// The folders watched for changes: those the views show.
    const FolderWatch& folderWatch() const;
    /// The history window, once it has been shown.
    HistoryWindow* historyWindow() const { return m_history; }
    /// Shows or hides the destination views.
    void onWhereClicked();
    /// Lays the controls out for the window's size; the filter follows the file list's width.
    void onResized();
    void onSplitterMoved();
    void onSiteLinkClicked();
    void onMailLinkClicked();
    void onServiceLinkClicked();

  signals:
    void runFinished();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void createContentArea();
    void bindControls();
    void placeMailLink();
    void placeHistoryLink();
    void placeChoiceButtons();
    void onTranslitChoiceChanged();
    void onNumberingChoiceChanged();
    void showChoiceTooltips();
    void setUpViews(const std::string& startFolder);
    void openStartFolder(const std::string& startFolder);
    void applyMasks(const QString& masks);
    void watchShownFolders();
    void onWatchedFolderChanged();
    void tell(const std::string& text);
    void savePlaces();
    void openDroppedPath(const std::string& path);
    void setUpTabOrder();
    void setUpMethodGroup();
    void setUpKeyActions();
    void addKeyAction(const QKeySequence& keys, const QString& text, void (MainWindow::*handler)());
    void connectHandlers();
    void openAddress(const char* address);
    QSize openingSize() const;
    void onWorkStarted();
    void onWorkFinished();
    bool askToStop();
    void setControlsTakeInput(bool take);

    QWidget* m_content = nullptr;  // the controls' area, scrolled where the window is smaller
    UrlOpener& m_opener;
    std::unique_ptr<NameCollation> m_collation;
    FormBuilder m_builder;
    BuiltForm m_form;
    JournalStore* m_journals;
    FileLayer m_fileLayer;  // makes the file layer of a run, a preview or a reading of the history
    std::unique_ptr<RunController> m_runs;
    HistoryWindow* m_history = nullptr;
    FolderViews* m_views = nullptr;
    PlaceMemory* m_places = nullptr;
    std::string m_rememberedDestination;
    std::unique_ptr<PreviewController> m_preview;
    bool m_closeAfterRun = false;
    // The controls that the window's code works with, bound once to what the stored layout
    // made (bindControls), so that the code names them as typed members.
    QPushButton* m_startButton = nullptr;
    FileListBox* m_fileList = nullptr;
    DirectoryListBox* m_sourceTree = nullptr;
    DirectoryListBox* m_whereTree = nullptr;
    DriveComboBox* m_sourceDrives = nullptr;
    DriveComboBox* m_whereDrives = nullptr;
    QComboBox* m_filter = nullptr;
    FilterBox* m_filterBox = nullptr;
    QCheckBox* m_translitBox = nullptr;
    TranslitChoiceButton* m_translitChoice = nullptr;  // the scheme and style, beside the box
    QCheckBox* m_numbersBox = nullptr;
    NumberingChoiceButton* m_numbersChoice = nullptr;  // order, start, step, width
    QCheckBox* m_whereBox = nullptr;
    QRadioButton* m_renamingButton = nullptr;
    QRadioButton* m_copyButton = nullptr;
    QButtonGroup* m_methods = nullptr;  // the method buttons, by the ActionMode each stands for
    SplitterBar* m_splitter = nullptr;
    ClickableLabel* m_siteLink = nullptr;
    ClickableLabel* m_mailLink = nullptr;
    ClickableLabel* m_promoLabel = nullptr;
    ClickableLabel* m_historyLink = nullptr;
    std::string m_startFolder;
    DialogShower m_showDialog;
    bool m_activatedOnce = false;
};

}  // namespace plitvane::ui
