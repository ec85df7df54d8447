#include "core/undo/journal_ids.h"

#include <gtest/gtest.h>

#include "scenario_name.h"

namespace plitvane {
namespace {

using test::PrintTo;

struct TimeCase {
    std::string scenario;
    std::tm when;
    long milliseconds;
    long offsetSeconds;
    std::string id;
    std::string iso;
};

std::tm at(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

class JournalTimes : public testing::TestWithParam<TimeCase> {};

TEST_P(JournalTimes, IdsSortAsTimePassesAndStartsCarryTheirOffset) {
    const TimeCase& c = GetParam();
    EXPECT_EQ(journalIdStem(c.when, c.milliseconds), c.id);
    EXPECT_EQ(isoLocalTime(c.when, c.offsetSeconds), c.iso);
}

INSTANTIATE_TEST_SUITE_P(
    Times, JournalTimes,
    testing::Values(TimeCase{"east_of_utc", at(2026, 12, 15, 14, 39, 24), 7, 3 * 3600,
                             "20261215-143924-007", "2026-12-15T14:39:24+03:00"},
                    TimeCase{"west_with_half_hour", at(2027, 1, 2, 3, 4, 5), 999,
                             -(3 * 3600 + 1800), "20270102-030405-999",
                             "2027-01-02T03:04:05-03:30"},
                    TimeCase{"utc", at(2026, 6, 30, 23, 59, 59), 0, 0, "20260630-235959-000",
                             "2026-06-30T23:59:59+00:00"}),
    test::ScenarioName());

}  // namespace
}  // namespace plitvane
