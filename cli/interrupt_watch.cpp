#include "cli/interrupt_watch.h"

#include <signal.h>

#include <array>

namespace plitvane::cli {

namespace {

constexpr std::array kSignals{SIGINT, SIGTERM, SIGHUP};

// A signal handler can reach nothing but such lock-free globals.
std::atomic<bool> stopFlag = false;
std::atomic<int> caughtSignal = 0;
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

struct sigaction previous[kSignals.size()];

void onSignal(int signal) {
    caughtSignal.store(signal);
    stopFlag.store(true);
}

}  // namespace

InterruptWatch::InterruptWatch() {
    stopFlag = false;
    caughtSignal = 0;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a question waiting on the terminal ends at once
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], &action, &previous[i]);
    }
}

InterruptWatch::~InterruptWatch() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], &previous[i], nullptr);
    }
}

const std::atomic<bool>& InterruptWatch::stopRequested() const {
    return stopFlag;
}

int InterruptWatch::exitStatus() const {
    const int signal = caughtSignal.load();
    return signal == 0 ? 0 : 128 + signal;
}

}  // namespace plitvane::cli
