#include "names/utf8.h"

#include <gtest/gtest.h>

#include "scenario_name.h"

namespace plitvane {
namespace {

using test::PrintTo;

// UTF-16 text from a toolkit or from Windows, as the bytes the program keeps.
struct Utf16Case {
    const char* scenario;
    std::u16string text;
    LoneSurrogates lone;
    std::string utf8;
};

class Utf16AsUtf8Table : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16AsUtf8Table, Appends) {
    const Utf16Case& c = GetParam();
    std::string out = "<";
    appendUtf16AsUtf8(out, c.text, c.lone);
    EXPECT_EQ(out, "<" + c.utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf16AsUtf8Table,
    ::testing::Values(
        Utf16Case{"cyrillic", u"Ёлка", LoneSurrogates::Replace, "Ёлка"},
        Utf16Case{"pair_is_one_code_point", u"a\xD83D\xDE00", LoneSurrogates::Replace,
                  "a\xF0\x9F\x98\x80"},
        Utf16Case{"lone_high_kept", u"x\xD800y", LoneSurrogates::Keep, "x\xED\xA0\x80y"},
        Utf16Case{"lone_high_replaced", u"x\xD800y", LoneSurrogates::Replace, "x\xEF\xBF\xBDy"},
        Utf16Case{"lone_low_at_the_end_replaced", u"x\xDFFF", LoneSurrogates::Replace,
                  "x\xEF\xBF\xBD"},
        Utf16Case{"high_before_high_replaced", u"\xD800\xD801", LoneSurrogates::Replace,
                  "\xEF\xBF\xBD\xEF\xBF\xBD"}),
    test::ScenarioName());

// Whether bytes are UTF-8 decides how a name is read: as UTF-8, or as Windows-1251.
struct Utf8Case {
    std::string scenario;
    std::string text;
    bool valid;
};

class Utf8Validity : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Validity, IsTold) {
    EXPECT_EQ(isValidUtf8(GetParam().text), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf8Validity,
                         ::testing::Values(Utf8Case{"ascii", "photo 1.jpg", true},
                                           Utf8Case{"cyrillic", "Ёлка на даче.png", true},
                                           Utf8Case{"two_bytes_at_the_end", "a\xC2\xA9", true},
                                           Utf8Case{"three_and_four_bytes",
                                                    "\xE2\x80\xA6\xF0\x9F\x93\xB7", true},
                                           Utf8Case{"lone_continuation", "a\x80", false},
                                           Utf8Case{"overlong_two_bytes", "\xC0\xAF", false},
                                           Utf8Case{"overlong_c1", "\xC1\xBF", false},
                                           Utf8Case{"lead_cut_off_at_the_end", "\xD0", false},
                                           Utf8Case{"lead_without_continuation",
                                                    "\xD0"
                                                    "a",
                                                    false},
                                           Utf8Case{"surrogate", "\xED\xA0\x80", false},
                                           Utf8Case{"beyond_u10ffff", "\xF4\x90\x80\x80", false},
                                           Utf8Case{"windows_1251", "\xD4\xEE\xF2\xEE", false}),
                         test::ScenarioName());

}  // namespace
}  // namespace plitvane
