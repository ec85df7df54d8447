#include <windows.h>

#include "platform/interrupt_watch.h"

namespace plitvane {

namespace {

// A console control handler runs on a thread of its own and reaches only such globals.
std::atomic<bool> stopFlag = false;
HANDLE wakeEvent = nullptr;      // set once a request to stop came
HANDLE finishedEvent = nullptr;  // set once the watch ends: the current file is done

BOOL WINAPI onControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
        return FALSE;
    }
    stopFlag.store(true);
    SetEvent(wakeEvent);
    if (event == CTRL_CLOSE_EVENT) {
        // The system ends the process once this returns: hold it while the current file is
        // finished, as long as the system waits (about five seconds).
        WaitForSingleObject(finishedEvent, 4500);
    }
    return TRUE;
}

}  // namespace

InterruptWatch::InterruptWatch() {
    stopFlag = false;
    wakeEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    finishedEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(onControl, TRUE);
}

InterruptWatch::~InterruptWatch() {
    SetEvent(finishedEvent);
    SetConsoleCtrlHandler(onControl, FALSE);
    CloseHandle(wakeEvent);
    CloseHandle(finishedEvent);
    wakeEvent = finishedEvent = nullptr;
}

const std::atomic<bool>& InterruptWatch::stopRequested() const {
    return stopFlag;
}

// Ctrl-C, Ctrl-Break and the console's close box all end as Ctrl-C does elsewhere.
int InterruptWatch::exitStatus() const {
    return stopFlag.load() ? 130 : 0;
}

std::intptr_t InterruptWatch::wakeHandle() const {
    return reinterpret_cast<std::intptr_t>(wakeEvent);
}

}  // namespace plitvane
