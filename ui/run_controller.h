#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "core/file_functions.h"
#include "core/plan/run_plan.h"
#include "core/plan/target_folder.h"
#include "core/run/window_port.h"
#include "core/undo/journal_store.h"
#include "core/undo/run_undo.h"
#include "core/undo/undo_texts.h"
#include "ui/run_choices.h"

namespace plitvane::ui {

class ThreadedWindowPort;

/// Makes the file layer of one run, one undo or one preview.
using FileLayerMaker = std::function<std::unique_ptr<FileFunctions>()>;

/// Runs and undoes batches of a window on a worker thread, one at a time, so that the window
/// keeps repainting: the run talks to the window through a port that carries its calls to the
/// window's thread, and stops after its current file when asked.
class RunController : public QObject {
    Q_OBJECT

  public:
    /// `window` is the window's own port and lives on the window's thread; runs keep their
    /// journals in `journals` (none: no journal, no undo). Both must outlive the controller.
    RunController(WindowPort& window, FileLayerMaker fileLayer, JournalStore* journals);
    /// Asks a run or an undo still going to stop, and serves the run's last calls to the
    /// window until it has ended.
    ~RunController() override;

    /// Whether a run or an undo is going.
    bool going() const { return m_work != Work::None; }
    /// Whether the batch going is an undo.
    bool undoing() const { return m_work == Work::Undo; }
    /// Whether the last batch was a run that changed files: the list shows its results.
    bool lastRunChangedFiles() const { return m_lastRunChanged; }

    /// Starts a run on the worker thread unless one is going; finished() comes when it is over.
    /// The run takes `listedNames` in their order, and `listedEntries`, the source folder's
    /// entries besides them, from the list's own reading (none: the run reads the folder).
    /// `planned` is told the run's plan on the worker thread.
    void startRun(std::shared_ptr<const std::vector<std::string>> listedNames,
                  std::shared_ptr<const TargetFolder> listedEntries,
                  std::function<void(std::shared_ptr<const RunPlan>)> planned);
    /// Undoes on the worker thread the run `id`, or else the newest run of the journal store
    /// (this window's or any other's) with something left to undo: says what it will undo and
    /// asks, then shows its progress on the start button and its report. finished() comes when
    /// it is over; where there is nothing to undo, the window is told so.
    void startUndo(const std::optional<std::string>& id, const LocalDays& days);
    /// Holds the run or the undo while the question is open; a yes stops it after its current
    /// file or step. `askYes` asks the question on the window's thread.
    bool askToStop(const std::function<bool()>& askYes);

  signals:
    /// A run or an undo starts: the window's controls stop taking input.
    void started();
    /// A run or an undo is over and every call it made to the window has been served.
    void finished();
    /// An undo begins (true) or ends (false) looking at the files of its run, before it asks.
    void planning(bool going);

  private:
    enum class Work { None, Run, Undo };

    void workEnded();
    void begin(Work work, RunChoices choices);
    void undo(WindowPort& port, FileFunctions& files, const std::optional<std::string>& id,
              const LocalDays& days);

    WindowPort& m_window;
    FileLayerMaker m_fileLayer;
    JournalStore* m_journals;
    Work m_work = Work::None;
    std::thread m_thread;
    std::shared_ptr<ThreadedWindowPort> m_runPort;
    std::atomic<bool> m_stopRequested = false;
    bool m_lastRunChanged = false;  // set by the worker, read after it is joined
};

}  // namespace plitvane::ui
