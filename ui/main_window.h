#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "core/file_functions.h"
#include "core/plan/name_collation.h"
#include "core/plan/run_plan.h"
#include "core/run/window_port.h"
#include "core/undo/journal_store.h"
#include "core/undo/run_undo.h"
#include "ui/form_description.h"
#include "ui/volume_list.h"

class QComboBox;
class QPushButton;
class QRadioButton;
class QCheckBox;

namespace plitvane::ui {

class AlignedLayout;
class ClickableLabel;
class DirectoryListBox;
class DriveComboBox;
class SplitterBar;
class ThreadedWindowPort;
class FileListBox;
class UrlOpener;

/// The main window: builds itself from its stored layout, answers the batch run through the
/// window port, and carries the handlers of its controls.
class MainWindow : public QWidget, public WindowPort {
    Q_OBJECT

  public:
    /// Shows a message and returns the answer; the window's own shows the modal dialog.
    using DialogShower =
        std::function<DialogAnswer(const std::string& text, DialogKind kind, DialogButtons)>;

    /// Makes the file layer of one run.
    using FileLayer = std::function<std::unique_ptr<FileFunctions>()>;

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
        return qobject_cast<Control*>(m_controls.at(name));
    }

    /// Replaces the modal dialog, for tests and benchmarks that answer by themselves.
    void setDialogShower(DialogShower shower) { m_showDialog = std::move(shower); }

    // The window port.
    ActionMode GetActionMode() override;
    bool GetTranslitOption() override;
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
    bool runGoing() const { return m_work != Work::None; }

    // The handlers of the stored layout. A click on the start button starts a run on a worker
    // thread and returns; runFinished() comes when the run is over.
    void StartButtonClick();
    /// Ctrl+Z: asks, then undoes the last run of this window on the worker thread of the runs;
    /// runFinished() comes when the undo is over.
    void undoLastRun();
    void WhereCheckBoxClick();
    void FormResize();
    void Splitter1Moved();
    void Label8Click();
    void Label10Click();
    void Label12Click();

  signals:
    void runFinished();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void createContentArea();
    void createControls();
    void bindControls();
    QWidget* createControl(const ControlDescription& description, QWidget* container);
    void applyTextStyle(QWidget* widget, TextStyle style) const;
    void placeMailLink();
    AlignedLayout* layoutOf(QWidget* container) const;
    void setUpViews(const std::string& startFolder);
    void linkDriveAndTree(DriveComboBox* selector, DirectoryListBox* tree);
    void setUpTabOrder();
    void setUpMethodGroup();
    void connectHandlers();
    void layOutAll();
    void repaintStartButton();
    void openAddress(const char* address);
    QSize openingSize() const;
    std::unique_ptr<FileFunctions> makeFileLayer() const;
    void runEnded(std::string journalId, std::int64_t done);
    void undoEnded(const UndoReport& report);
    void schedulePreview();
    void refreshPreview();
    void startPreview();
    void previewReady(std::uint64_t generation, std::shared_ptr<const RunPlan> plan);
    bool askToStop();
    void setControlsTakeInput(bool take);
    int scaled(int designPixels) const;

    QWidget* m_content = nullptr;  // the controls' area, scrolled where the window is smaller
    UrlOpener& m_opener;
    FileLayer m_fileLayer;
    JournalStore* m_journals;
    // The last run of this window that may be undone, and how many files it did.
    std::string m_lastRunId;
    std::int64_t m_lastRunDone = 0;
    // What the worker thread does, if anything: its thread, the port a run talks through, and
    // the request to stop.
    enum class Work { None, Run, Undo };
    Work m_work = Work::None;
    std::thread m_runThread;
    std::shared_ptr<ThreadedWindowPort> m_runPort;
    std::atomic<bool> m_stopRequested = false;
    bool m_closeAfterRun = false;
    // The preview: one plan made at a time off the window's thread; a change meanwhile makes
    // the finished plan stale (by generation) and another start once it is done.
    std::thread m_previewThread;
    bool m_previewBusy = false;
    bool m_previewAgain = false;
    bool m_previewQueued = false;
    std::uint64_t m_previewGeneration = 0;
    // The controls that the window's code works with, bound once to what the stored layout
    // made (bindControls), so that the code names them as typed members.
    QPushButton* m_startButton = nullptr;
    FileListBox* m_fileList = nullptr;
    DirectoryListBox* m_sourceTree = nullptr;
    DirectoryListBox* m_whereTree = nullptr;
    DriveComboBox* m_sourceDrives = nullptr;
    DriveComboBox* m_whereDrives = nullptr;
    QComboBox* m_filter = nullptr;
    QCheckBox* m_translitBox = nullptr;
    QCheckBox* m_numbersBox = nullptr;
    QCheckBox* m_whereBox = nullptr;
    QRadioButton* m_renamingButton = nullptr;
    QRadioButton* m_copyButton = nullptr;
    SplitterBar* m_splitter = nullptr;
    ClickableLabel* m_siteLink = nullptr;
    ClickableLabel* m_mailLink = nullptr;
    ClickableLabel* m_promoLabel = nullptr;
    NameCollation m_collation;
    std::string m_startFolder;
    std::vector<Volume> m_volumes;                     // read once, at start
    std::map<std::string, std::string> m_lastVisited;  // by mount path, in this run
    DialogShower m_showDialog;
    double m_scale = 1.0;
    std::map<std::string, QWidget*> m_controls;
    std::vector<std::pair<QWidget*, AlignedLayout*>> m_layouts;  // containers, parents first
    QElapsedTimer m_sinceStartButtonPaint;
    QString m_pendingCaption;  // a caption not painted yet; null when there is none
    bool m_activatedOnce = false;
};

}  // namespace plitvane::ui
