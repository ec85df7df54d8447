#include "platform/interrupt_watch.h"
#include "platform/posix/stop_signal_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>

namespace plitvane {

namespace {

constexpr std::array kSignals{SIGINT, SIGTERM, SIGHUP};

// A signal handler can reach nothing but such lock-free globals and write(2).
std::atomic<bool> stopFlag = false;
std::atomic<int> caughtSignal = 0;
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);
int wakePipe[2] = {-1, -1};

struct sigaction previous[kSignals.size()];

void onSignal(int signal) {
    caughtSignal.store(signal);
    stopFlag.store(true);
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(wakePipe[1], &byte, 1);
}

}  // namespace

InterruptWatch::InterruptWatch() {
    stopFlag = false;
    caughtSignal = 0;
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        wakePipe[0] = wakePipe[1] = -1;  // then a question ends only when its read is interrupted
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a call waiting on the terminal ends at once
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], &action, &previous[i]);
    }
}

InterruptWatch::~InterruptWatch() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], &previous[i], nullptr);
    }
    for (int& fd : wakePipe) {
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
    }
}

bool stopSignalCame() {
    return stopFlag.load();
}

int stopWakeDescriptor() {
    return wakePipe[0];
}

const std::atomic<bool>& InterruptWatch::stopRequested() const {
    return stopFlag;
}

int InterruptWatch::exitStatus() const {
    const int signal = caughtSignal.load();
    return signal == 0 ? 0 : 128 + signal;
}

std::intptr_t InterruptWatch::wakeHandle() const {
    return wakePipe[0];
}

}  // namespace plitvane
