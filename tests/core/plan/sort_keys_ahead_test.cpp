#include "core/plan/sort_keys_ahead.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scenario_name.h"

namespace plitvane {
namespace {

struct KeysCase {
    std::string scenario;
    std::vector<std::pair<std::string, std::string>> added;  // name, key, in order
    std::string asked;
    std::optional<std::string> expected;
};

class SortKeysAheadTest : public ::testing::TestWithParam<KeysCase> {};

// More names than the room first made for them, so that the index grows under them.
TEST_P(SortKeysAheadTest, GivesTheKeyKeptForAName) {
    const KeysCase& c = GetParam();
    SortKeysAhead ahead(1, 4);
    for (const auto& [name, key] : c.added) {
        ahead.add(name, key);
    }
    for (int i = 0; i < 100; ++i) {
        ahead.add("filler " + std::to_string(i), "k" + std::to_string(i));
    }
    const std::optional<std::string_view> key = ahead.keyOf(c.asked);
    ASSERT_EQ(key.has_value(), c.expected.has_value()) << c.scenario;
    if (key) {
        EXPECT_EQ(std::string(*key), *c.expected) << c.scenario;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SortKeysAheadTest,
    ::testing::Values(
        KeysCase{
            "kept", {{"Фото 1.jpg", "\x01\x02"}, {"Фото 2.jpg", "\x03"}}, "Фото 2.jpg", "\x03"},
        KeysCase{"not_made_ahead", {{"Фото 1.jpg", "\x01"}}, "фото 1.jpg", std::nullopt},
        KeysCase{"a_name_without_a_key", {{"\xC0\xE1", ""}}, "\xC0\xE1", ""},
        KeysCase{"the_first_key_of_a_name_stays",
                 {{"a.txt", "first"}, {"b.txt", "b"}, {"a.txt", "second"}},
                 "a.txt",
                 "first"},
        KeysCase{"after_a_name_given_twice",
                 {{"a.txt", "first"}, {"a.txt", "second"}, {"b.txt", "b"}},
                 "b.txt",
                 "b"}),
    test::ScenarioName());

struct RankCase {
    std::string scenario;
    std::string asked;
    std::optional<std::uint32_t> expected;
};

class SortKeysAheadRankTest : public ::testing::TestWithParam<RankCase> {};

// Three names ranked as the list would order them, and one kept after the ranking.
TEST_P(SortKeysAheadRankTest, GivesTheRankKeptForAName) {
    const RankCase& c = GetParam();
    SortKeysAhead ahead(1, 4);
    for (const char* name : {"b.txt", "c.txt", "a.txt"}) {
        ahead.add(name, name);
    }
    EXPECT_FALSE(ahead.ranked());
    EXPECT_EQ(ahead.rankOf("a.txt"), std::nullopt);
    ahead.setRanks({1, 2, 0});
    ahead.add("d.txt", "d.txt");
    EXPECT_TRUE(ahead.ranked());
    EXPECT_EQ(ahead.rankOf(c.asked), c.expected) << c.scenario;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SortKeysAheadRankTest,
    ::testing::Values(RankCase{"first_kept", "b.txt", 1}, RankCase{"last_kept", "a.txt", 0},
                      RankCase{"kept_after_the_ranking", "d.txt", std::nullopt},
                      RankCase{"never_kept", "e.txt", std::nullopt}),
    test::ScenarioName());

}  // namespace
}  // namespace plitvane
