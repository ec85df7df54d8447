#pragma once

#include <atomic>
#include <cstdint>

namespace plitvane {

/// Catches the requests to stop (SIGINT, SIGTERM and SIGHUP on POSIX) while it lives, so that a run
/// or an undo stops after its current file (a copy in progress gives up and leaves the file as it
/// was), reports, and only then exits. One at a time: the handler's state is the process's, as
/// signals are.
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
    /// What a wait can wait on beside its input, to end once one of the signals came (also one
    /// that came before the wait began): this system's handle for it (a descriptor that turns
    /// readable, on POSIX).
    std::intptr_t wakeHandle() const;
};

}  // namespace plitvane
