#include "platform/windows/command_line_windows.h"

#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include "scenario_name.h"

namespace plitvane {
namespace {

using test::PrintTo;

struct CommandLineCase {
    std::string scenario;
    std::wstring line;
    std::vector<std::wstring> arguments;  // the program's name first
};

// What the shell's own splitter makes of the line, which every Windows program that quotes
// arguments for another aims at.
std::vector<std::wstring> shellSplit(const std::wstring& line) {
    int count = 0;
    wchar_t** split = CommandLineToArgvW(line.c_str(), &count);
    std::vector<std::wstring> arguments(split, split + count);
    LocalFree(split);
    return arguments;
}

class CommandLineSplit : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineSplit, GivesTheArgumentsThatTheShellGives) {
    const CommandLineCase& c = GetParam();
    EXPECT_EQ(splitCommandLine(c.line), c.arguments);
    EXPECT_EQ(shellSplit(c.line), c.arguments);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineSplit,
    testing::Values(
        CommandLineCase{"name_alone", L"p.exe", {L"p.exe"}},
        CommandLineCase{"blanks_between", L"p.exe  run\t-n ", {L"p.exe", L"run", L"-n"}},
        CommandLineCase{"quoted_name_with_a_space",
                        L"\"C:\\Program Files\\p.exe\" run",
                        {L"C:\\Program Files\\p.exe", L"run"}},
        CommandLineCase{"name_quoted_up_to_its_quote", L"\"a b\"c d", {L"a b", L"c", L"d"}},
        CommandLineCase{"name_keeps_backslash_before_quote", L"a\\\"b c", {L"a\\\"b", L"c"}},
        CommandLineCase{"blank_before_the_name", L" x y", {L"", L"x", L"y"}},
        CommandLineCase{"cyrillic_folder_quoted",
                        L"p.exe \"Z:\\\x0424\x043E\x0442\x043E \x0031\"",
                        {L"p.exe", L"Z:\\\x0424\x043E\x0442\x043E \x0031"}},
        CommandLineCase{"quotes_inside_an_argument", L"p.exe a\"b c\"d", {L"p.exe", L"ab cd"}},
        CommandLineCase{"empty_quotes", L"p.exe \"\" x", {L"p.exe", L"", L"x"}},
        CommandLineCase{
            "backslashes_kept_without_quote", L"p.exe C:\\a\\\\b\\", {L"p.exe", L"C:\\a\\\\b\\"}},
        CommandLineCase{"even_backslashes_then_quote",
                        L"p.exe \"C:\\temp\\\\\" next",
                        {L"p.exe", L"C:\\temp\\", L"next"}},
        CommandLineCase{"odd_backslashes_make_a_literal_quote",
                        L"p.exe a\\\\\\\"b c",
                        {L"p.exe", L"a\\\"b", L"c"}},
        CommandLineCase{"trailing_backslash_quote_runs_on",
                        L"p.exe \"C:\\temp\\\" next",
                        {L"p.exe", L"C:\\temp\" next"}},
        CommandLineCase{
            "doubled_quote_inside_quotes", L"p.exe \"a\"\"b c\"", {L"p.exe", L"a\"b", L"c"}},
        CommandLineCase{"tripled_quote_outside", L"p.exe \"\"\"a b", {L"p.exe", L"\"a", L"b"}},
        CommandLineCase{"unclosed_quote_runs_to_the_end", L"p.exe \"a b\t", {L"p.exe", L"a b\t"}},
        CommandLineCase{"lone_surrogate_kept", L"p.exe x\xD800y", {L"p.exe", L"x\xD800y"}}),
    test::ScenarioName());

}  // namespace
}  // namespace plitvane
