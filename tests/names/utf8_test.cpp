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

}  // namespace
}  // namespace plitvane
