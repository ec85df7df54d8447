#include "core/plan/list_order.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>

#include "scenario_name.h"

namespace plitvane {
namespace {

using test::PrintTo;

// Five files in the order of their names. "c" cannot be read; "b" is no photo with a date.
Result<ListedFileFacts> factsOf(const std::string& name) {
    static const std::map<std::string, ListedFileFacts> kFacts = {
        {"a",
         {.size = 30,
          .modifiedSeconds = 300,
          .modifiedLocal = 20240101000500,
          .taken = 20230101000000}},
        {"b", {.size = 10, .modifiedSeconds = 100, .modifiedLocal = 20240101000100, .taken = {}}},
        {"d",
         {.size = 10,
          .modifiedSeconds = 500,
          .modifiedLocal = 20240101000900,
          .taken = 20220101000000}},
        {"e",
         {.size = 50,
          .modifiedSeconds = 50,
          .modifiedLocal = 20240101000010,
          .taken = 20250101000000}},
    };
    const auto found = kFacts.find(name);
    if (found == kFacts.end()) {
        return std::make_error_code(std::errc::permission_denied);
    }
    return found->second;
}

struct OrderCase {
    std::string scenario;
    ListOrder order;
    bool reverse;
    std::vector<std::string> ordered;
    std::vector<std::string> undated;
};

class ListOrders : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ListOrders, PutTheListInTheOrderChosen) {
    std::vector<std::string> names{"a", "b", "c", "d", "e"};
    const auto undated =
        orderListed(names, {.order = GetParam().order, .reverse = GetParam().reverse},
                    [](const std::string& name, bool) { return factsOf(name); });
    EXPECT_EQ(names, GetParam().ordered);
    EXPECT_EQ(undated, GetParam().undated);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, ListOrders,
    ::testing::Values(
        OrderCase{"names", ListOrder::Name, false, {"a", "b", "c", "d", "e"}, {}},
        OrderCase{"names_reversed", ListOrder::Name, true, {"e", "d", "c", "b", "a"}, {}},
        // Equal sizes in the order of their names; the unreadable file last.
        OrderCase{"size", ListOrder::Size, false, {"b", "d", "a", "e", "c"}, {}},
        OrderCase{"modified", ListOrder::Modified, false, {"e", "b", "a", "d", "c"}, {}},
        // "b" has no date taken: its time of change, on the same calendar, places it.
        OrderCase{"taken", ListOrder::Taken, false, {"d", "a", "b", "e", "c"}, {"b", "c"}},
        OrderCase{"taken_reversed", ListOrder::Taken, true, {"c", "e", "b", "a", "d"}, {"b", "c"}}),
    test::ScenarioName());

// A long list is read on two threads: each file once, the order and the undated ones as on one.
TEST(ListOrders, ALongListIsReadOnceAFileInOrder) {
    constexpr int kCount = 3000;
    std::vector<std::string> names;
    for (int i = 0; i < kCount; ++i) {
        names.push_back(std::to_string(10000 + i));
    }
    std::vector<std::atomic<int>> reads(kCount);
    // Sizes run against the names; every third file has no date taken.
    const auto facts = [&](const std::string& name, bool withTaken) -> Result<ListedFileFacts> {
        const int i = std::stoi(name) - 10000;
        ++reads[static_cast<std::size_t>(i)];
        EXPECT_TRUE(withTaken);
        ListedFileFacts f{.size = kCount - i, .modifiedLocal = kCount - i, .taken = {}};
        if (i % 3 != 0) {
            f.taken = kCount - i;
        }
        return f;
    };
    const std::vector<std::string> undated = orderListed(names, {.order = ListOrder::Taken}, facts);
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(reads[static_cast<std::size_t>(i)], 1) << i;
        EXPECT_EQ(names[static_cast<std::size_t>(i)], std::to_string(10000 + kCount - 1 - i));
    }
    ASSERT_EQ(undated.size(), static_cast<std::size_t>(kCount / 3));
    for (std::size_t k = 0; k < undated.size(); ++k) {
        EXPECT_EQ(undated[k], std::to_string(10000 + 3 * static_cast<int>(k)));
    }
}

}  // namespace
}  // namespace plitvane
