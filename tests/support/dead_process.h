#pragma once

#include <signal.h>

#include <cerrno>

namespace plitvane::test {

/// A process id that no process has now, as a killed run's would be; 0 when none was found.
inline pid_t deadProcessId() {
    for (pid_t pid = 4000000; pid > 300000; pid -= 7919) {
        if (kill(pid, 0) != 0 && errno == ESRCH) {
            return pid;
        }
    }
    return 0;
}

}  // namespace plitvane::test
