#include <gtest/gtest.h>

#include "scenario_name.h"

#include "cli_test_support.h"
#include "iconv_reference.h"

namespace plitvane {
namespace {

using test::PrintTo;

using test::runCli;

struct CliCase {
    const char* scenario;
    std::vector<std::string> args;
    std::string input;
    int exitCode;
    std::string out;
};

class CliTranslitTable : public ::testing::TestWithParam<CliCase> {};

TEST_P(CliTranslitTable, PrintsOneSlugPerLine) {
    const CliCase& c = GetParam();
    const test::CliResult result = runCli(c.args, c.input);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_EQ(result.out, c.out);
    if (c.exitCode == 0) {
        EXPECT_EQ(result.err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Interface, CliTranslitTable,
    ::testing::Values(
        CliCase{"arguments",
                {"translit", "Красивая картинка", "Щука"},
                "",
                0,
                "krasivaya-kartinka\nschuka\n"},
        CliCase{"empty_argument", {"translit", "", "Юла"}, "", 0, "\nyula\n"},
        CliCase{"legacy_bytes_argument", {"translit", test::cp1251("Ёжик")}, "", 0, "ezhik\n"},
        CliCase{"stdin_lines_with_empty_line", {"translit"}, "Чай\n\nЭхо\n", 0, "chaj\n\neho\n"},
        CliCase{"stdin_last_line_without_newline", {"translit"}, "Чай\nЦирк", 0, "chaj\ncirk\n"},
        CliCase{"stdin_empty", {"translit"}, "", 0, ""},
        CliCase{"stdin_only_newlines", {"translit"}, "\n\n", 0, "\n\n"},
        CliCase{"double_dash_then_hyphen_text", {"translit", "--", "-Лето-"}, "", 0, "leto-\n"},
        CliCase{"options_end_at_first_text", {"translit", "Лето", "--help"}, "", 0, "leto\nhelp\n"},
        CliCase{"unknown_translit_option", {"translit", "--lower"}, "", 2, ""},
        CliCase{"unknown_option", {"--frobnicate"}, "", 2, ""},
        CliCase{"unknown_command", {"frobnicate"}, "", 2, ""},
        CliCase{"no_command", {}, "", 2, ""}),
    test::ScenarioName());

TEST(CliTranslit, UsageErrorsExplainOnStderr) {
    const test::CliResult result = runCli({"--frobnicate"});
    EXPECT_NE(result.err.find("--frobnicate"), std::string::npos);
    EXPECT_NE(result.err.find("Подробнее: plitvane-cli --help"), std::string::npos);
}

TEST(CliTranslit, HelpAndVersionGoToStdout) {
    const test::CliResult help = runCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("translit [ТЕКСТ...]"), std::string::npos);
    const test::CliResult version = runCli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("plitvane-cli ", 0), 0u);
}

}  // namespace
}  // namespace plitvane
