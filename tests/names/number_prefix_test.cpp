#include "names/number_prefix.h"

#include <gtest/gtest.h>

namespace plitvane {
namespace {

TEST(NumberWidth, IsTheDigitCountOfTheListsCount) {
    const std::pair<std::int64_t, int> cases[] = {
        {0, 1},      {1, 1},       {9, 1},        {10, 2},          {99, 2},
        {100, 3},    {999, 3},     {1000, 4},     {99999, 5},       {100000, 6},
        {999999, 6}, {1000000, 7}, {12345678, 8}, {2147483647, 10},
    };
    for (const auto& [count, width] : cases) {
        EXPECT_EQ(NumberWidth(count), width) << count;
    }
}

struct PrefixCase {
    std::int64_t index;
    int width;
    const char* prefix;
};

TEST(NumberPrefix, PadsIndexPlusOneToTheWidth) {
    const PrefixCase cases[] = {
        {0, 1, "1"},
        {8, 1, "9"},
        {0, 2, "01"},
        {9, 2, "10"},
        {98, 2, "99"},
        {0, 3, "001"},
        {99, 3, "100"},
        {4, 2, "05"},
        {11, 3, "012"},
        {0, 6, "000001"},
        {999998, 6, "999999"},
        // A million files and more: numbered with the full width.
        {0, 7, "0000001"},
        {999999, 7, "1000000"},
        {1234566, 7, "1234567"},
        {0, 10, "0000000001"},
        {2147483646, 10, "2147483647"},
    };
    for (const PrefixCase& c : cases) {
        EXPECT_EQ(NumberPrefix(c.index, c.width), c.prefix) << c.index << " width " << c.width;
    }
}

}  // namespace
}  // namespace plitvane
