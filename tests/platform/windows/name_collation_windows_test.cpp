// The list's order on Windows: the user's locale as LCMapStringEx's sort keys give it, numbers by
// value, names that differ only in case in the locale's plain order. Windows puts Latin letters
// before Cyrillic ones (ICU's Russian rules, on Linux, the other way round).
#include "core/plan/name_collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "collation_order.h"
#include "scenario_name.h"

namespace plitvane {
namespace {

using test::PrintTo;

using test::OrderCase;

class WindowsOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(WindowsOrder, AnyShuffleSortsIntoTheSystemsOrder) {
    test::expectEveryShuffleSortsIntoOrder(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Lists, WindowsOrder,
                         testing::Values(OrderCase{"latin_before_cyrillic",
                                                   "ru_RU",
                                                   {"apple.txt", "Zebra.txt", "Арбуз.txt",
                                                    "яблоко.txt"}},
                                         OrderCase{"user_locale", "", {"a", "B", "c", "Б", "в"}}),
                         test::ScenarioName());

TEST(WindowsOrder, ALongListIsKeyedOnTwoThreadsInTheSameOrder) {
    std::vector<std::string> expected;
    for (int i = 0; i < 5000; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "файл %05d.txt", i);
        expected.emplace_back(name);
    }
    std::vector<std::string> names = expected;
    std::shuffle(names.begin(), names.end(), std::mt19937(3));
    makeNameCollation("ru_RU")->sort(names);
    EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace plitvane
