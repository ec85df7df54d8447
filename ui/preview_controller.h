#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/plan/run_plan.h"
#include "core/run/window_port.h"
#include "ui/run_controller.h"

namespace plitvane::ui {

class FileListBox;

/// Shows in the file list what a run would do now, planned by the same code as the run, off
/// the window's thread: one plan is made at a time, and a change meanwhile makes the finished
/// plan stale and another start once it is done.
class PreviewController : public QObject {
    Q_OBJECT

  public:
    /// Reads the choices through `window` and shows the plan in `list`; no preview is made
    /// while `paused` says so. `window` and `list` must outlive the controller.
    PreviewController(WindowPort& window, FileListBox& list, FileLayerMaker fileLayer,
                      std::function<bool()> paused);
    /// Waits for a plan being made; its result is then dropped.
    ~PreviewController() override;

    /// Asks for a new preview; the requests of one pass of the event loop make one.
    void schedule();
    /// The list shows what a run just made: its preview says so until a choice, the folder or
    /// the filter changes.
    void noteListProcessed();
    /// A choice of the run changed: a new preview, no longer of a list just processed.
    void choicesChanged();

  private:
    void refresh();
    void start();
    void ready(std::uint64_t generation, std::shared_ptr<const RunPlan> plan);

    WindowPort& m_window;
    FileListBox& m_list;
    FileLayerMaker m_fileLayer;
    std::function<bool()> m_paused;
    std::thread m_thread;
    bool m_busy = false;
    bool m_again = false;
    bool m_queued = false;
    std::uint64_t m_generation = 0;
    bool m_justProcessed = false;
    std::string m_processedFolder;  // the list's folder and filter when it was processed
    std::string m_processedMask;
};

}  // namespace plitvane::ui
