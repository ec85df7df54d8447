#pragma once

#include <atomic>

namespace plitvane::cli {

/// Catches SIGINT, SIGTERM and SIGHUP while it lives, so that a run or an undo stops after its
/// current file (a copy in progress gives up and leaves the file as it was), reports, and only
/// then exits. One at a time: the handler's state is the process's, as signals are.
class InterruptWatch {
  public:
    InterruptWatch();
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    /// True once one of the signals came.
    const std::atomic<bool>& stopRequested() const;
    /// The exit status that the signal asks for (128 + its number), or 0 when none came.
    int exitStatus() const;
    /// A descriptor that turns readable once one of the signals came, also one that came
    /// before a wait on it began: a question waits on it beside the terminal.
    int wakeDescriptor() const;
};

}  // namespace plitvane::cli
