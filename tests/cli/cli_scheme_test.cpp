#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "cli_test_support.h"
#include "scenario_name.h"
#include "scratch_folder.h"
#include "scratch_user_folders.h"

namespace plitvane {
namespace {

using test::PrintTo;
using test::runCli;

struct SchemeCliCase {
    std::string scenario;
    std::vector<std::string> args;
    int exitCode;
    std::string out;
    std::string errHolds;  // what a refusal names
};

class CliSchemes : public ::testing::TestWithParam<SchemeCliCase> {};

TEST_P(CliSchemes, TranslitTakesTheSchemeAndStyle) {
    const SchemeCliCase& c = GetParam();
    const test::CliResult result = runCli(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_EQ(result.out, c.out);
    EXPECT_NE(result.err.find(c.errHolds), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Options, CliSchemes,
    ::testing::Values(
        SchemeCliCase{"scheme_and_style",
                      {"translit", "--scheme", "ukrainian", "--style", "name", "Згорани, Київ"},
                      0,
                      "Zghorany, Kyiv\n",
                      ""},
        SchemeCliCase{"joined_value_slug_by_default",
                      {"translit", "--scheme=icao", "Юлия Щеглова"},
                      0,
                      "iuliia-shcheglova\n",
                      ""},
        SchemeCliCase{
            "the_default_scheme", {"translit", "--scheme", "default", "Щука"}, 0, "schuka\n", ""},
        // A bad value is bad usage, and the message lists the valid ones.
        SchemeCliCase{"unknown_scheme",
                      {"translit", "--scheme", "iso9", "Щука"},
                      2,
                      "",
                      "default, icao, gost-7.79-b, bgn-pcgn, scientific, ukrainian, belarusian"},
        SchemeCliCase{"unknown_style", {"translit", "--style", "camel", "Щука"}, 2, "", "slug"},
        SchemeCliCase{"style_without_value", {"translit", "--style"}, 2, "", "--style"},
        SchemeCliCase{"run_unknown_scheme",
                      {"run", "-r", "-T", "--scheme", "gost", "-n", "/"},
                      2,
                      "",
                      "gost-7.79-b"}),
    test::ScenarioName());

TEST(CliSchemeList, NamesEveryKeyOnceWithItsExample) {
    const test::CliResult result = runCli({"schemes"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::istringstream lines(result.out);
    std::set<std::string> keys;
    for (std::string line; std::getline(lines, line);) {
        keys.insert(line.substr(0, line.find('\t')));
        EXPECT_NE(line.find(" > "), std::string::npos) << line;
    }
    EXPECT_EQ(keys, (std::set<std::string>{"default", "icao", "gost-7.79-b", "bgn-pcgn",
                                           "scientific", "ukrainian", "belarusian"}));
    EXPECT_NE(result.out.find("Юлия Щеглова > Iuliia Shcheglova"), std::string::npos);
    EXPECT_EQ(runCli({"schemes", "extra"}).exitCode, 2);
}

// A run writes the names by the scheme, its journal keeps the choice, and history -l shows it;
// the plain history keeps its seven fields.
TEST(CliSchemeRun, RenamesByTheSchemeAndTheHistoryTellsIt) {
    test::ScratchUserFolders user;
    test::ScratchFolder folder;
    folder.write("Юлия Щеглова.pdf", "passport");
    folder.write("Київ.jpg", "city");
    const test::CliResult run =
        runCli({"run", "-r", "-T", "--scheme", "icao", "--style", "name", "--yes", folder.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(folder.contents(), (std::map<std::string, std::string>{
                                     {"Iuliia Shcheglova.pdf", "passport"}, {"Kiiv.jpg", "city"}}));
    const test::CliResult history = runCli({"history", "-l"});
    ASSERT_EQ(history.exitCode, 0) << history.err;
    EXPECT_NE(history.out.find("\tcomplete\ttranslit scheme=icao style=name\n"), std::string::npos)
        << history.out;
    const test::CliResult plain = runCli({"history"});
    EXPECT_EQ(plain.out.find("scheme="), std::string::npos) << plain.out;
    EXPECT_EQ(runCli({"history", "--wide"}).exitCode, 2);
}

}  // namespace
}  // namespace plitvane
