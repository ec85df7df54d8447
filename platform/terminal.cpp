/*
 * Throttles redraws of the progress line: a call within 40 ms of the last granted one is refused,
 * unless `now` forces it.
 */
#include "platform/terminal.h"

#include <chrono>

namespace plitvane {

bool Terminal::progressDue(bool now) {
    using namespace std::chrono;
    constexpr long long kProgressIntervalMs = 40;
    const long long time =
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    if (!now && time - m_lastProgressMs < kProgressIntervalMs) {
        return false;
    }
    m_lastProgressMs = time;
    return true;
}

}  // namespace plitvane
