#include "names/name_extension.h"

#include <gtest/gtest.h>

#include "scenario_name.h"

namespace plitvane {
namespace {

using test::PrintTo;

struct ExtensionCase {
    const char* scenario;
    const char* name;
    const char* extension;
};

class NameExtensionTable : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(NameExtensionTable, SplitsAtTheLastDot) {
    const ExtensionCase& c = GetParam();
    EXPECT_EQ(NameExtension(c.name), c.extension);
    EXPECT_EQ(std::string(nameBase(c.name)) + std::string(NameExtension(c.name)), c.name);
}

INSTANTIATE_TEST_SUITE_P(Rules, NameExtensionTable,
                         ::testing::Values(ExtensionCase{"plain", "photo.jpg", ".jpg"},
                                           ExtensionCase{"no_dot", "README", ""},
                                           ExtensionCase{"empty", "", ""},
                                           ExtensionCase{"dot_first", ".htaccess", ".htaccess"},
                                           ExtensionCase{"ends_in_dot", "Заметки.", "."},
                                           ExtensionCase{"several_dots", "Письмо.tar.gz", ".gz"},
                                           ExtensionCase{"backslash_after_dot", "a.b\\c", ""},
                                           ExtensionCase{"colon_after_dot", "a.b:c", ""},
                                           ExtensionCase{"dot_after_colon", "a:b.txt", ".txt"}),
                         test::ScenarioName());

}  // namespace
}  // namespace plitvane
