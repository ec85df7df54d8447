/*
 * Runs plitvane-cli on a scratch folder and checks its exit code, its output and the files left
 * behind. The fixture gives each test a fresh folder with the same files and fixes the locale,
 * which the child process inherits, so that the order of the files is known. Tests add files of
 * their own before the run and compare the folder after it. Exit code 1 stands for a file or
 * folder that failed, 2 for a command line or choice that was refused.
 */
#include <gtest/gtest.h>

#include <map>

#include "cli_test_support.h"
#include "scenario_name.h"
#include "scratch_folder.h"

namespace plitvane {
namespace {

using test::PrintTo;
using test::runCli;
using test::ScratchFolder;
using Contents = std::map<std::string, std::string>;

class CliRun : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("LC_ALL", "C.UTF-8", 1);  // root rules: Latin before Cyrillic
        for (const auto& [name, content] : kFiles) {
            folder.write(name, content);
        }
    }

    // The folder goes last, after the test's own options. An option at the end that still wants a
    // value takes it: with --to last, the folder becomes the destination and no source is left,
    // which is the missing_value case.
    test::CliResult run(std::vector<std::string> args) {
        args.insert(args.begin(), "run");
        args.push_back(folder.path());
        return runCli(args);
    }

    const Contents kFiles{
        {"Красивая картинка.jpg", "picture"}, {"Семья.JPG", "family"}, {"notes.txt", "notes"}};
    ScratchFolder folder;
};

struct RefusalCase {
    const char* scenario;
    std::vector<std::string> args;
    std::string stderrHas;
};

class CliRunRefusals : public CliRun, public ::testing::WithParamInterface<RefusalCase> {};

// Incomplete choices, an unconfirmed start and bad usage: exit 2, nothing touched.
TEST_P(CliRunRefusals, ExitTwoAndTouchNothing) {
    const test::CliResult result = run(GetParam().args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(GetParam().stderrHas), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(folder.contents(), kFiles);
}

// Bad options are told before incomplete choices: --rename --fast has no action either, yet the
// unknown option is the message. no_terminal_to_confirm has made its choices, but standard input
// is a file, so nobody can be asked and the program wants --yes.
INSTANTIATE_TEST_SUITE_P(
    Refusals, CliRunRefusals,
    ::testing::Values(
        RefusalCase{"no_method", {"--translit", "--yes"}, "Вначале надо выбрать способ"},
        RefusalCase{"no_action", {"--copy", "--yes"}, "Необходимо выбрать хотя бы"},
        RefusalCase{"no_method_in_dry_run", {"--translit", "--dry-run"}, "Вначале надо"},
        RefusalCase{"no_terminal_to_confirm", {"--rename", "--translit"}, "--yes"},
        RefusalCase{"both_methods", {"--rename", "--copy", "--translit"}, "exclude"},
        RefusalCase{"bad_overwrite_policy",
                    {"--rename", "--translit", "--overwrite", "maybe"},
                    "--overwrite"},
        RefusalCase{"unknown_option", {"--rename", "--fast"}, "unknown option --fast"},
        RefusalCase{"missing_value", {"--rename", "--translit", "--to"}, "Usage:"}),
    test::ScenarioName());

TEST_F(CliRun, RenamesWithNumbersAndSummarises) {
    const test::CliResult result = run({"--rename", "--translit", "--number", "--yes"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "Готово: 3, пропущено: 0, ошибок: 0\n");
    EXPECT_EQ(result.err, "");  // no progress line without a terminal
    // Latin goes before Cyrillic and К before С, which gives notes 1, Красивая картинка 2 and
    // Семья 3. The extension keeps its case.
    EXPECT_EQ(folder.contents(), (Contents{{"1-notes.txt", "notes"},
                                           {"2-krasivaya-kartinka.jpg", "picture"},
                                           {"3-semya.JPG", "family"}}));
}

TEST_F(CliRun, CopiesTheFilteredFilesIntoTheDestination) {
    ScratchFolder destination;
    // The filter ignores case, so *.jpg takes Семья.JPG as well and leaves out only notes.txt.
    const test::CliResult result =
        run({"--copy", "--translit", "--yes", "--to", destination.path(), "--filter", "*.jpg"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(folder.contents(), kFiles);
    EXPECT_EQ(destination.contents(),
              (Contents{{"krasivaya-kartinka.jpg", "picture"}, {"semya.JPG", "family"}}));
}

struct OverwriteCase {
    const char* scenario;
    std::vector<std::string> policy;
    std::string summary;
    Contents result;
};

class CliRunOverwrite : public CliRun, public ::testing::WithParamInterface<OverwriteCase> {};

TEST_P(CliRunOverwrite, PolicyDecidesWithoutATerminal) {
    // This file stands at the name that Семья.JPG would get, so the policy has something to
    // decide. Where the policy is empty, --yes agrees to the start but not to the replacement.
    folder.write("semya.JPG", "old");
    std::vector<std::string> args{"--rename", "--translit", "--yes"};
    args.insert(args.end(), GetParam().policy.begin(), GetParam().policy.end());
    const test::CliResult result = run(args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, GetParam().summary);
    EXPECT_EQ(folder.contents(), GetParam().result);
}

// Each case has four files, and Семья.JPG is the one that the policy moves between the counts:
// passed over it makes 1 and 3, replacing semya.JPG it makes 2 and 2.
INSTANTIATE_TEST_SUITE_P(
    Policies, CliRunOverwrite,
    ::testing::Values(
        // notes.txt and semya.JPG are already their own new names: passed over.
        OverwriteCase{"ask_without_terminal_is_no",
                      {},
                      "Готово: 1, пропущено: 3, ошибок: 0\n",
                      {{"notes.txt", "notes"},
                       {"krasivaya-kartinka.jpg", "picture"},
                       {"Семья.JPG", "family"},
                       {"semya.JPG", "old"}}},
        OverwriteCase{"no",
                      {"--overwrite", "no"},
                      "Готово: 1, пропущено: 3, ошибок: 0\n",
                      {{"notes.txt", "notes"},
                       {"krasivaya-kartinka.jpg", "picture"},
                       {"Семья.JPG", "family"},
                       {"semya.JPG", "old"}}},
        OverwriteCase{"yes",
                      {"--overwrite=yes"},
                      "Готово: 2, пропущено: 2, ошибок: 0\n",
                      {{"notes.txt", "notes"},
                       {"krasivaya-kartinka.jpg", "picture"},
                       {"semya.JPG", "family"}}}),
    test::ScenarioName());

TEST_F(CliRun, FailuresExitOneAndAreNamedWithTheReason) {
    // A file cannot replace a folder, so Семья.JPG fails while Красивая картинка.jpg is still
    // renamed. One failure is enough for exit code 1.
    folder.makeFolder("semya.JPG");
    const test::CliResult result = run({"--rename", "--translit", "--yes"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "Готово: 1, пропущено: 1, ошибок: 1\nСемья.JPG: Is a directory\n");
}

TEST_F(CliRun, DryRunPrintsThePlanAndTouchesNothing) {
    folder.write("krasivaya-kartinka.jpg", "old");
    folder.write("---.txt", "hyphens");
    const test::CliResult result = run({"--rename", "--translit", "--dry-run"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The new name is empty where it equals the old one. ---.txt loses its hyphens and is left
    // with the extension alone. A taken name is told as exists and does not change the exit code.
    EXPECT_EQ(result.out,
              "---.txt\t.txt\n"
              "krasivaya-kartinka.jpg\t\n"
              "notes.txt\t\n"
              "Красивая картинка.jpg\tkrasivaya-kartinka.jpg\texists\n"
              "Семья.JPG\tsemya.JPG\n");
    Contents expected = kFiles;
    expected["krasivaya-kartinka.jpg"] = "old";
    expected["---.txt"] = "hyphens";
    EXPECT_EQ(folder.contents(), expected);
}

TEST_F(CliRun, DryRunCountsWhatEarlierFilesWouldCreate) {
    folder.write("ёж.txt", "small");
    folder.write("Ёж.txt", "capital");
    // ezh.txt is not on disk yet; Ёж.txt comes first and would create it, so ёж.txt finds it
    // taken. The filter keeps the other files out of the plan.
    const test::CliResult result = run({"--copy", "--translit", "--dry-run", "--filter", "*ж*"});
    EXPECT_EQ(result.out, "Ёж.txt\tezh.txt\nёж.txt\tezh.txt\texists\n");
}

TEST_F(CliRun, LegacyNamesEndToEnd) {
    // These bytes are not valid UTF-8: D1 must be followed by a byte from 80 to BF, and F7 is not
    // one.
    const std::string legacy = "\xD1\xF7\xB8\xF2.txt";  // "Счёт.txt" in Windows-1251
    folder.write(legacy, "bill");
    const test::CliResult result = run({"--rename", "--translit", "--yes", "--filter", "*.txt"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(folder.contents().count("schet.txt"), 1u);
    EXPECT_EQ(folder.contents().at("schet.txt"), "bill");
}

TEST_F(CliRun, AnUnreadableFolderExitsOne) {
    // Goes round run(), which would add the folder that exists. The command line itself is in
    // order, so the code is 1 and not 2.
    const test::CliResult result =
        runCli({"run", "--rename", "--translit", "--yes", folder.pathOf("missing")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("No such file or directory"), std::string::npos);
}

}  // namespace
}  // namespace plitvane
