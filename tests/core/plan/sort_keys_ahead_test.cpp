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

}  // namespace
}  // namespace plitvane
