#include "names/name_escape.h"

#include <gtest/gtest.h>

#include "scenario_name.h"

namespace plitvane {
namespace {

// A name in a machine's field reads back to its bytes; in a person's message it reads as the
// system writes it, and stays on its line.
struct EscapeCase {
    const char* scenario;
    std::string name;
    const char* field;
    const char* shown;
};

class NameEscape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(NameEscape, AFieldReadsBackAndAMessageReadsAsWritten) {
    const EscapeCase& c = GetParam();
    EXPECT_EQ(escapeName(c.name), c.field);
    EXPECT_EQ(unescapeName(escapeName(c.name)), c.name);
    EXPECT_EQ(shownName(c.name), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameEscape,
    ::testing::Values(EscapeCase{"windows_path", "C:\\Users\\anna\\Фото",
                                 "C:\\\\Users\\\\anna\\\\Фото", "C:\\Users\\anna\\Фото"},
                      EscapeCase{"tab_and_newline", "a\tb\nc", "a\\tb\\nc", "a\\tb\\nc"},
                      EscapeCase{"other_control_bytes", std::string("x\x01y\x7F", 4),
                                 "x\\x01y\\x7F", "x\\x01y\\x7F"},
                      EscapeCase{"plain_cyrillic", "Ёлка на даче.png", "Ёлка на даче.png",
                                 "Ёлка на даче.png"}),
    test::ScenarioName());

}  // namespace
}  // namespace plitvane
