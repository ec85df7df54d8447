#pragma once

#include <ctime>
#include <string>

namespace plitvane {

/// "20261215-143924-123": a run's id, its start in UTC to the millisecond, which sorts as time
/// passes.
std::string journalIdStem(const std::tm& utc, long milliseconds);

/// "2026-12-15T14:39:24+01:00": a run's start in local time, with the offset from UTC.
std::string isoLocalTime(const std::tm& local, long offsetSeconds);

}  // namespace plitvane
