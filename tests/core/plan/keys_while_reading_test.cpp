#include "core/plan/keys_while_reading.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "scenario_name.h"

namespace plitvane {
namespace {

// A key that shows which name it was made of.
std::string keyOfName(std::string_view name) {
    return "key:" + std::string(name);
}

// Makes such keys and counts the names it has keyed, so that a test can wait for them.
class CountingKeys final : public NameCollation {
  public:
    using NameCollation::sort;
    void sort(std::vector<std::string>&, const SortKeysAhead*) const override {}
    void addKeys(std::span<const std::string_view> names, SortKeysAhead& keys) const override {
        for (const std::string_view name : names) {
            keys.add(name, keyOfName(name));
        }
        m_keyed += names.size();
    }
    void rankKeys(SortKeysAhead&) const override {}

    void waitForKeys(std::size_t count) const {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (m_keyed < count && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

  private:
    mutable std::atomic<std::size_t> m_keyed = 0;
};

std::vector<std::string> manyNames(std::size_t count) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        names.push_back("Фото " + std::to_string(i) + ".jpg");
    }
    return names;
}

struct ReadingCase {
    std::string scenario;
    std::vector<std::string> names;  // in the order the reading hands them over
    std::size_t keyed;               // the names of the whole batches among them
};

class KeysWhileReadingTest : public testing::TestWithParam<ReadingCase> {};

// The names of whole batches are keyed while the reading goes; those of the batch being filled
// when it ends are left to the sort.
TEST_P(KeysWhileReadingTest, GivesTheKeysOfTheBatchesHandedOver) {
    const ReadingCase& c = GetParam();
    const CountingKeys collation;
    KeysWhileReading reading(collation);
    for (const std::string& name : c.names) {
        reading.add(name);
    }
    collation.waitForKeys(c.keyed);
    const SortKeysAhead keys = reading.finish();
    for (std::size_t i = 0; i < c.names.size(); ++i) {
        const std::optional<std::string_view> key = keys.keyOf(c.names[i]);
        if (i < c.keyed) {
            ASSERT_TRUE(key.has_value()) << c.names[i];
            EXPECT_EQ(*key, keyOfName(c.names[i]));
        } else {
            EXPECT_FALSE(key.has_value()) << c.names[i];
        }
    }
    EXPECT_FALSE(keys.keyOf("never read.txt").has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Readings, KeysWhileReadingTest,
    testing::Values(ReadingCase{"empty_folder", {}, 0},
                    ReadingCase{"less_than_a_batch", {"Ёлка.txt", "a.txt", "\xC0\xE1.txt"}, 0},
                    ReadingCase{"two_batches_and_a_part",
                                manyNames(2 * KeysWhileReading::kBatchNames + 452),
                                2 * KeysWhileReading::kBatchNames},
                    ReadingCase{"exactly_one_batch", manyNames(KeysWhileReading::kBatchNames),
                                KeysWhileReading::kBatchNames}),
    test::ScenarioName());

// A reading that fails leaves without asking for the keys: the thread ends all the same.
TEST(KeysWhileReadingEnd, AReadingGivenUpEndsItsThread) {
    const CountingKeys collation;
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
