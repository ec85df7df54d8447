#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace plitvane {

/// A journal's file is "ID.journal"; while it is started, before its header stands on the
/// disk, "ID.journal.new".
inline constexpr std::string_view kJournalSuffix = ".journal";
inline constexpr std::string_view kStartingJournalSuffix = ".journal.new";

/// Whether `id` is a run's id: digits and dashes only, so that nothing else reaches a path.
bool isJournalId(std::string_view id);

/// "20261215-143924-123": a run's id, its start in UTC to the millisecond, which sorts as time
/// passes.
std::string journalIdStem(const std::tm& utc, long milliseconds);

/// "2026-12-15T14:39:24+01:00": a run's start in local time, with the offset from UTC.
std::string isoLocalTime(const std::tm& local, long offsetSeconds);

}  // namespace plitvane
