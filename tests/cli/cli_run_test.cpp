#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include "cli_test_support.h"
#include "scenario_name.h"
#include "scratch_folder.h"
#include "scratch_mount.h"
#include "scratch_user_folders.h"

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

INSTANTIATE_TEST_SUITE_P(
    Refusals, CliRunRefusals,
    ::testing::Values(
        RefusalCase{"no_method",
                    {"--translit", "--yes"},
                    "Вначале надо выбрать способ - копировать или просто переименовывать. (-r: "
                    "переименовать, -c: копировать)"},
        RefusalCase{"no_action",
                    {"--copy", "--yes"},
                    "Необходимо выбрать хотя бы какое-нибудь действие. (-T: транслитерация, -N: "
                    "нумерация)"},
        RefusalCase{"no_method_in_dry_run", {"--translit", "--dry-run"}, "Вначале надо"},
        RefusalCase{"no_terminal_to_confirm", {"--rename", "--translit"}, "--yes"},
        RefusalCase{"both_methods", {"--rename", "--copy", "--translit"}, "исключают"},
        RefusalCase{"bad_overwrite_policy",
                    {"--rename", "--translit", "--overwrite", "maybe"},
                    "--overwrite"},
        RefusalCase{"unknown_option", {"--rename", "--fast"}, "неизвестный параметр --fast"},
        // The option takes FOLDER as its value, and no folder is left.
        RefusalCase{
            "value_takes_the_folder", {"--rename", "--translit", "--to"}, "не указана папка"},
        RefusalCase{"unknown_short_option", {"-rTx"}, "неизвестный параметр -x"},
        RefusalCase{"bad_collision_rule", {"-rT", "--on-collision", "merge"}, "suffix"},
        RefusalCase{"null_without_dry_run", {"-rT", "--yes", "-0"}, "только вместе с --dry-run"},
        // A filter that holds no mask would select nothing without a word.
        RefusalCase{"an_empty_filter", {"-rT", "-n", "-f", ""}, "--filter принимает маски"},
        RefusalCase{
            "a_filter_of_separators", {"-rT", "-n", "-f", ";;"}, "--filter принимает маски"},
        RefusalCase{"a_filter_of_blanks", {"-rT", "-n", "-f", " "}, "--filter принимает маски"},
        RefusalCase{"a_destination_that_is_not_there",
                    {"-rT", "--yes", "--to", "/nonexistent-plitvane"},
                    "plitvane-cli: Папка недоступна: /nonexistent-plitvane"}),
    test::ScenarioName());

// Short forms, bundled or apart, before or after FOLDER, mean what the long ones mean.
TEST_F(CliRun, ShortOptionsMeanWhatTheLongOnesMean) {
    const test::CliResult longForms =
        run({"--copy", "--translit", "--number", "--dry-run", "--filter", "*.jpg"});
    EXPECT_EQ(longForms.exitCode, 0) << longForms.err;
    EXPECT_EQ(run({"-cTNn", "-f", "*.jpg"}).out, longForms.out);
    EXPECT_EQ(runCli({"run", folder.path(), "-f*.jpg", "-N", "-n", "-T", "-c"}).out, longForms.out);
    EXPECT_EQ(folder.contents(), kFiles);
}

TEST_F(CliRun, AnOptionWithoutItsValueIsBadUsage) {
    for (const char* option : {"-t", "--to", "-f", "--filter", "--overwrite"}) {
        const test::CliResult result = runCli({"run", "-rT", folder.path(), option});
        EXPECT_EQ(result.exitCode, 2) << option;
        EXPECT_NE(result.err.find(std::string("параметру ") + option + " нужно значение"),
                  std::string::npos)
            << result.err;
    }
}

TEST_F(CliRun, DoubleDashEndsTheOptions) {
    ScratchFolder parent;
    const std::string odd = parent.pathOf("-odd");
    ASSERT_EQ(mkdir(odd.c_str(), 0755), 0);
    ASSERT_EQ(chdir(parent.path().c_str()), 0);
    const test::CliResult result = runCli({"run", "-rTn", "--", "-odd"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "");
    ASSERT_EQ(chdir("/"), 0);
}

TEST_F(CliRun, RenamesWithNumbersAndSummarises) {
    const test::CliResult result = run({"--rename", "--translit", "--number", "--yes"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "Готово: 3, пропущено: 0, ошибок: 0\nОтменить: plitvane-cli undo\n");
    EXPECT_EQ(result.err, "");  // no progress line without a terminal
    EXPECT_EQ(folder.contents(), (Contents{{"1-notes.txt", "notes"},
                                           {"2-krasivaya-kartinka.jpg", "picture"},
                                           {"3-semya.JPG", "family"}}));
}

// A photo series is numbered in the order of its numbers' values, as file managers list it.
TEST_F(CliRun, NumbersASeriesInTheOrderOfItsNumbers) {
    for (const char* number : {"12", "1", "10", "2", "9"}) {
        folder.write(std::string("Фото ") + number + ".jpg", number);
    }
    const test::CliResult result = run({"--rename", "--number", "--yes", "--filter", "Фото*"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    Contents expected = kFiles;  // the other files are not matched by the filter
    for (const auto& [name, content] : {std::pair{"1 Фото 1.jpg", "1"},
                                        {"2 Фото 2.jpg", "2"},
                                        {"3 Фото 9.jpg", "9"},
                                        {"4 Фото 10.jpg", "10"},
                                        {"5 Фото 12.jpg", "12"}}) {
        expected[name] = content;
    }
    EXPECT_EQ(folder.contents(), expected);
}

TEST_F(CliRun, CopiesTheFilteredFilesIntoTheDestination) {
    ScratchFolder destination;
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
    std::string out;  // the counts, then every file not done
    Contents result;
};

class CliRunOverwrite : public CliRun, public ::testing::WithParamInterface<OverwriteCase> {};

TEST_P(CliRunOverwrite, PolicyDecidesWithoutATerminal) {
    folder.write("semya.JPG", "old");
    std::vector<std::string> args{"--rename", "--translit", "--yes"};
    args.insert(args.end(), GetParam().policy.begin(), GetParam().policy.end());
    const test::CliResult result = run(args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_EQ(folder.contents(), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Policies, CliRunOverwrite,
    ::testing::Values(
        // notes.txt and semya.JPG are already their own new names: passed over.
        OverwriteCase{"ask_without_terminal_is_no",
                      {},
                      "Готово: 1, пропущено: 3, ошибок: 0\n"
                      "notes.txt → notes.txt: имя не меняется\n"
                      "semya.JPG → semya.JPG: имя не меняется\n"
                      "Семья.JPG → semya.JPG: файл с этим именем не заменён, по ответу\n"
                      "Отменить: plitvane-cli undo\n",
                      {{"notes.txt", "notes"},
                       {"krasivaya-kartinka.jpg", "picture"},
                       {"Семья.JPG", "family"},
                       {"semya.JPG", "old"}}},
        OverwriteCase{"no",
                      {"--overwrite", "no"},
                      "Готово: 1, пропущено: 3, ошибок: 0\n"
                      "notes.txt → notes.txt: имя не меняется\n"
                      "semya.JPG → semya.JPG: имя не меняется\n"
                      "Семья.JPG → semya.JPG: файл с этим именем не заменён, по ответу\n"
                      "Отменить: plitvane-cli undo\n",
                      {{"notes.txt", "notes"},
                       {"krasivaya-kartinka.jpg", "picture"},
                       {"Семья.JPG", "family"},
                       {"semya.JPG", "old"}}},
        OverwriteCase{"yes",
                      {"--overwrite=yes"},
                      "Заменённых файлов отправлено в корзину: 1.\n"
                      "Готово: 2, пропущено: 2, ошибок: 0\n"
                      "notes.txt → notes.txt: имя не меняется\n"
                      "semya.JPG → semya.JPG: заменён файлом Семья.JPG и отправлен в корзину\n"
                      "Отменить: plitvane-cli undo\n",
                      {{"notes.txt", "notes"},
                       {"krasivaya-kartinka.jpg", "picture"},
                       {"semya.JPG", "family"}}}),
    test::ScenarioName());

TEST_F(CliRun, FailuresExitOneAndAreNamedWithTheReason) {
    folder.makeFolder("semya.JPG");
    const test::CliResult result = run({"--rename", "--translit", "--yes"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out,
              "Готово: 1, пропущено: 1, ошибок: 1\n"
              "notes.txt → notes.txt: имя не меняется\n"
              "Семья.JPG → semya.JPG: на месте нового имени стоит папка\n"
              "Отменить: plitvane-cli undo\n");
}

TEST_F(CliRun, DryRunPrintsThePlanAndTouchesNothing) {
    folder.write("krasivaya-kartinka.jpg", "old");
    folder.write("---.txt", "hyphens");
    const test::CliResult result = run({"--rename", "--translit", "--dry-run"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              "---.txt\t.txt\thidden\n"
              "krasivaya-kartinka.jpg\tkrasivaya-kartinka.jpg\tunchanged\n"
              "notes.txt\tnotes.txt\tunchanged\n"
              "Красивая картинка.jpg\tkrasivaya-kartinka.jpg\texists\n"
              "Семья.JPG\tsemya.JPG\tok\n");
    Contents expected = kFiles;
    expected["krasivaya-kartinka.jpg"] = "old";
    expected["---.txt"] = "hyphens";
    EXPECT_EQ(folder.contents(), expected);
}

TEST_F(CliRun, DryRunShowsACollisionAndExitsOne) {
    folder.write("ёж.txt", "small");
    folder.write("Ёж.txt", "capital");
    const test::CliResult result = run({"--copy", "--translit", "--dry-run", "--filter", "*ж*"});
    EXPECT_EQ(result.exitCode, 1);
    // Names equal but for case come in the locale's plain order: small letters first.
    EXPECT_EQ(result.out, "ёж.txt\tezh.txt\tok\nЁж.txt\tezh.txt\tcollision\n");
}

TEST_F(CliRun, SuffixGivesLaterFilesOfACollisionTheFirstFreeNames) {
    for (const char* name : {"Ёлка.txt", "Елка.txt", "Элка.txt"}) {
        folder.write(name, name);
    }
    folder.write("elka-2.txt", "taken");
    const std::vector<std::string> options{"--rename", "--translit",     "--filter",
                                           "*лка*",    "--on-collision", "suffix"};
    std::vector<std::string> dry = options;
    dry.push_back("--dry-run");
    EXPECT_EQ(run(dry).out,
              "Елка.txt\telka.txt\tok\nЁлка.txt\telka-3.txt\tok\nЭлка.txt\telka-4.txt\tok\n");
    std::vector<std::string> real = options;
    real.push_back("--yes");
    EXPECT_EQ(run(real).exitCode, 0);
    Contents expected = kFiles;
    expected.merge(Contents{{"elka.txt", "Елка.txt"},
                            {"elka-2.txt", "taken"},
                            {"elka-3.txt", "Ёлка.txt"},
                            {"elka-4.txt", "Элка.txt"}});
    EXPECT_EQ(folder.contents(), expected);
}

// Names holding TAB, newline and backslash: escaped on lines, raw between NUL bytes.
TEST_F(CliRun, DryRunEscapesNamesOrSeparatesThemByNul) {
    const std::string odd = "Таб\tи\nстрока\\.txt";
    folder.write(odd, "odd");
    const std::vector<std::string> args{"--rename", "--number", "--dry-run", "--filter", "Таб*"};
    EXPECT_EQ(run(args).out, "Таб\\tи\\nстрока\\\\.txt\t1 Таб\\tи\\nстрока\\\\.txt\tok\n");
    std::vector<std::string> nul = args;
    nul.push_back("-0");
    EXPECT_EQ(run(nul).out, odd + '\0' + "1 " + odd + '\0' + "ok" + '\0');
}

TEST_F(CliRun, DryRunMarksFoldersAndTooLongNames) {
    folder.makeFolder("semya.JPG");
    std::string tooLong;
    for (int i = 0; i < 127; ++i) {
        tooLong += "Щ";  // 254 bytes now, 381 as "sch" each
    }
    folder.write(tooLong, "long");
    const test::CliResult result = run({"--rename", "--translit", "--dry-run"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.out.find("Семья.JPG\tsemya.JPG\tfolder\n"), std::string::npos);
    std::string schs;
    for (int i = 0; i < 127; ++i) {
        schs += "sch";
    }
    EXPECT_NE(result.out.find(tooLong + "\t" + schs + "\ttoo-long\n"), std::string::npos)
        << result.out;
}

// A destination where nothing can be written (a read-only mount, which stops root too): the
// plan marks every file before the start, the dry run shows it, and the run tries none of them.
TEST_F(CliRun, AnUnwritableDestinationFailsEveryFileBeforeTheStart) {
    ScratchFolder destination;
    test::ScratchMount readOnly(test::ScratchMount::ReadOnlyBindOf{destination.path()});
    if (!readOnly.mounted()) {
        GTEST_SKIP() << readOnly.why();
    }
    const test::CliResult dry = run({"--copy", "--translit", "--dry-run", "--to", readOnly.path()});
    EXPECT_EQ(dry.exitCode, 1);
    EXPECT_NE(dry.out.find("Семья.JPG\tsemya.JPG\tunwritable\n"), std::string::npos) << dry.out;
    EXPECT_NE(dry.out.find("notes.txt\tnotes.txt\tunwritable\n"), std::string::npos) << dry.out;

    const test::CliResult copied = run({"--copy", "--translit", "--yes", "--to", readOnly.path()});
    EXPECT_EQ(copied.exitCode, 1);
    EXPECT_NE(copied.out.find("Готово: 0, пропущено: 0, ошибок: 3"), std::string::npos)
        << copied.out;
    EXPECT_NE(copied.out.find("notes.txt → notes.txt: в папке назначения нельзя создавать "
                              "файлы: Файловая система только для чтения"),
              std::string::npos)
        << copied.out;
    EXPECT_EQ(folder.contents(), kFiles);
    EXPECT_EQ(destination.contents(), Contents{});
}

// The dry run and the run come from one plan: on a mixed folder, each file's planned state
// matches what the run made of it.
TEST_F(CliRun, DryRunAgreesWithTheRunFileByFile) {
    folder.write("---", "empty");
    folder.write("!!!.txt", "hidden");
    folder.write("Ёлка.txt", "collision");
    folder.write("Елка.txt", "ok");
    folder.makeFolder("papka.txt");
    folder.write("Папка.txt", "folder");
    folder.write("0", "chain");
    const std::vector<std::string> options{"--rename", "--translit", "--number", "--overwrite",
                                           "no"};
    std::vector<std::string> dry = options;
    dry.push_back("--dry-run");
    const test::CliResult plan = run(dry);
    std::vector<std::string> real = options;
    real.push_back("--yes");
    const test::CliResult done = run(real);
    EXPECT_EQ(plan.exitCode, done.exitCode);
    const Contents after = folder.contents();
    std::size_t lines = 0;
    for (std::size_t at = 0; at < plan.out.size(); ++lines) {
        const std::size_t end = plan.out.find('\n', at);
        const std::string line = plan.out.substr(at, end - at);
        at = end + 1;
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = line.find('\t', tab1 + 1);
        const std::string old = line.substr(0, tab1);
        const std::string newName = line.substr(tab1 + 1, tab2 - tab1 - 1);
        const std::string state = line.substr(tab2 + 1);
        if (state == "ok") {
            EXPECT_EQ(after.count(old), 0u) << line;
            EXPECT_EQ(after.count(newName), 1u) << line;
        } else {
            EXPECT_EQ(after.count(old), 1u) << line;
            EXPECT_NE(done.out.find(old + " → "), std::string::npos) << line;
        }
    }
    EXPECT_EQ(lines, 9u);
}

TEST_F(CliRun, LegacyNamesEndToEnd) {
    const std::string legacy = "\xD1\xF7\xB8\xF2.txt";  // "Счёт.txt" in Windows-1251
    folder.write(legacy, "bill");
    const test::CliResult result = run({"--rename", "--translit", "--yes", "--filter", "*.txt"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(folder.contents().count("schet.txt"), 1u);
    EXPECT_EQ(folder.contents().at("schet.txt"), "bill");
}

struct MissingFolderCase {
    const char* scenario;
    std::vector<std::string> args;  // before FOLDER
    std::string folderName;         // FOLDER inside the scratch folder
    std::string err;
};

class CliRunMissingFolders : public CliRun,
                             public ::testing::WithParamInterface<MissingFolderCase> {};

// A FOLDER or --to that is missing or no folder: exit 2, touching nothing, for run and dry run.
TEST_P(CliRunMissingFolders, ExitTwo) {
    std::vector<std::string> args{"run"};
    for (const std::string& arg : GetParam().args) {
        args.push_back(arg == "@"   ? folder.pathOf("missing")
                       : arg == "%" ? folder.pathOf("notes.txt")
                                    : arg);
    }
    args.push_back(GetParam().folderName.empty() ? folder.path()
                                                 : folder.pathOf(GetParam().folderName));
    const test::CliResult result = runCli(args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(GetParam().err), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(folder.contents(), kFiles);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, CliRunMissingFolders,
    ::testing::Values(MissingFolderCase{"missing_folder",
                                        {"--rename", "--translit", "--yes"},
                                        "missing",
                                        "missing: Нет такого файла или папки"},
                      MissingFolderCase{"folder_is_a_file",
                                        {"--rename", "--translit", "--yes"},
                                        "notes.txt",
                                        "notes.txt: Это не папка"},
                      MissingFolderCase{"missing_destination",
                                        {"--rename", "--translit", "--yes", "--to", "@"},
                                        "",
                                        "missing: Нет такого файла или папки"},
                      MissingFolderCase{"destination_is_a_file_in_dry_run",
                                        {"--copy", "--translit", "--dry-run", "--to", "%"},
                                        "",
                                        "notes.txt: Это не папка"}),
    test::ScenarioName());

}  // namespace
}  // namespace plitvane
