#include "core/plan/keys_while_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario_name.h"

namespace plitvane {
namespace {

// A key that shows which name it was made of, and that every call makes the same way.
std::string keyOfName(std::string_view name) {
    return "key:" + std::string(name);
}

class NamedKeys final : public NameCollation {
  public:
    using NameCollation::sort;
    void sort(std::vector<std::string>&, const SortKeysAhead*) const override {}
    void addKeys(std::span<const std::string_view> names, SortKeysAhead& keys) const override {
        for (const std::string_view name : names) {
            keys.add(name, keyOfName(name));
        }
    }
};

struct ReadingCase {
    std::string scenario;
    std::vector<std::string> names;  // in the order the reading hands them over
};

std::vector<std::string> manyNames(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back("Фото " + std::to_string(i) + ".jpg");
    }
    return names;
}

class KeysWhileReadingTest : public testing::TestWithParam<ReadingCase> {};

TEST_P(KeysWhileReadingTest, EveryNameHandedOverHasItsKey) {
    const NamedKeys collation;
    KeysWhileReading reading(collation);
    for (const std::string& name : GetParam().names) {
        reading.add(name);
    }
    const SortKeysAhead keys = reading.finish();
    for (const std::string& name : GetParam().names) {
        const std::optional<std::string_view> key = keys.keyOf(name);
        ASSERT_TRUE(key.has_value()) << name;
        EXPECT_EQ(*key, keyOfName(name));
    }
    EXPECT_FALSE(keys.keyOf("never read.txt").has_value());
}

INSTANTIATE_TEST_SUITE_P(Readings, KeysWhileReadingTest,
                         testing::Values(ReadingCase{"empty_folder", {}},
                                         ReadingCase{"fewer_than_a_batch",
                                                     {"Ёлка.txt", "a.txt", "\xC0\xE1.txt"}},
                                         ReadingCase{"several_batches_and_a_part", manyNames(2500)},
                                         ReadingCase{"a_name_twice", {"a.txt", "b.txt", "a.txt"}}),
                         test::ScenarioName());

// A reading that fails leaves without asking for the keys: the thread ends all the same.
TEST(KeysWhileReadingEnd, AReadingGivenUpEndsItsThread) {
    const NamedKeys collation;
    {
        KeysWhileReading reading(collation);
        for (const std::string& name : manyNames(5000)) {
            reading.add(name);
        }
    }
    SUCCEED();
}

}  // namespace
}  // namespace plitvane
