#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/file_functions.h"
#include "core/run/window_port.h"
#include "core/undo/journal_store.h"
#include "core/undo/run_undo.h"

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
    /// Whether the batch going is a run (which may be stopped), not an undo (which goes to its
    /// end).
    bool running() const { return m_work == Work::Run; }

    /// Starts a run on the worker thread unless one is going; finished() comes when it is over.
    void startRun();
    /// Asks, then undoes the last run that did something on the worker thread; finished()
    /// comes when the undo is over. Nothing happens where there is nothing to undo.
    void undoLastRun();
    /// Holds the run while the question is open; a yes stops it after its current file.
    /// `askYes` asks the question on the window's thread.
    bool askToStop(const std::function<bool()>& askYes);

  signals:
    /// A run or an undo starts: the window's controls stop taking input.
    void started();
    /// A run or an undo is over and every call it made to the window has been served.
    void finished();

  private:
    enum class Work { None, Run, Undo };

    void runEnded(std::string journalId, std::int64_t done);
    void undoEnded(const UndoReport& report);
    void begin(Work work);

    WindowPort& m_window;
    FileLayerMaker m_fileLayer;
    JournalStore* m_journals;
    // The last run that may be undone, and how many files it did.
    std::string m_lastRunId;
    std::int64_t m_lastRunDone = 0;
    Work m_work = Work::None;
    std::thread m_thread;
    std::shared_ptr<ThreadedWindowPort> m_runPort;
    std::atomic<bool> m_stopRequested = false;
};

}  // namespace plitvane::ui
