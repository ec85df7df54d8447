#include "platform/windows/wtf8.h"

#include <gtest/gtest.h>

#include "scenario_name.h"

namespace plitvane {
namespace {

using test::PrintTo;

struct Wtf8Case {
    std::string scenario;
    std::wstring wide;
    std::string bytes;
};

class Wtf8RoundTrip : public testing::TestWithParam<Wtf8Case> {};

TEST_P(Wtf8RoundTrip, EveryNameKeepsItsUnitsBothWays) {
    const Wtf8Case& c = GetParam();
    EXPECT_EQ(wtf8FromWide(c.wide), c.bytes);
    EXPECT_EQ(wideFromWtf8(c.bytes), c.wide);
}

INSTANTIATE_TEST_SUITE_P(
    Names, Wtf8RoundTrip,
    testing::Values(Wtf8Case{"ascii", L"photo 1.jpg", "photo 1.jpg"},
                    Wtf8Case{"cyrillic", L"\x0424\x043E\x0442\x043E.jpg", "Фото.jpg"},
                    Wtf8Case{"pair_beyond_the_plane", L"a\xD83D\xDE00", "a\xF0\x9F\x98\x80"},
                    Wtf8Case{"lone_high_surrogate", L"x\xD800y", "x\xED\xA0\x80y"},
                    Wtf8Case{"lone_low_surrogate_at_the_end", L"x\xDFFF", "x\xED\xBF\xBF"},
                    Wtf8Case{"high_then_high", L"\xDBFF\xDBFF", "\xED\xAF\xBF\xED\xAF\xBF"},
                    Wtf8Case{"empty", L"", ""}),
    test::ScenarioName());

struct BrokenCase {
    std::string scenario;
    std::string bytes;
    std::wstring wide;
};

class Wtf8Broken : public testing::TestWithParam<BrokenCase> {};

TEST_P(Wtf8Broken, BytesOfNoSequenceBecomeReplacementCharacters) {
    EXPECT_EQ(wideFromWtf8(GetParam().bytes), GetParam().wide);
}

INSTANTIATE_TEST_SUITE_P(Bytes, Wtf8Broken,
                         testing::Values(BrokenCase{"lone_continuation", "a\x80z", L"a\xFFFDz"},
                                         BrokenCase{"cut_short", "a\xD0", L"a\xFFFD"},
                                         BrokenCase{"overlong_slash", "\xC0\xAF", L"\xFFFD\xFFFD"},
                                         BrokenCase{"beyond_unicode", "\xF4\x90\x80\x80",
                                                    L"\xFFFD\xFFFD\xFFFD\xFFFD"}),
                         test::ScenarioName());

}  // namespace
}  // namespace plitvane
