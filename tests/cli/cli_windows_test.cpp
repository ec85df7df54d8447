// plitvane-cli.exe end to end under Wine: each case starts the program on scratch folders, with
// its journals in a scratch folder of their own, and checks its output and every file.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "exif_photos.h"
#include "platform/windows/wtf8.h"
#include "scenario_name.h"
#include "windows_scratch.h"

namespace plitvane {
namespace {

using test::PrintTo;
using Files = std::map<std::string, std::string>;

struct Ran {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// One argument as the C runtime splits a command line: quoted, with the backslashes before a
// quote doubled.
std::wstring quoted(const std::wstring& argument) {
    std::wstring text = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        text.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        text += c;
    }
    text.append(backslashes * 2, L'\\');
    return text + L"\"";
}

std::string readAll(const std::wstring& path) {
    return test::contentsOf(wtf8FromWide(path.substr(0, path.rfind(L'\\'))))
        .at(wtf8FromWide(path.substr(path.rfind(L'\\') + 1)));
}

// Runs the program with `arguments`, no console and no input, its journals in `journals`; it
// speaks Russian, as the expectations are the window's texts.
Ran runCli(const std::vector<std::string>& arguments, const test::WindowsScratch& journals) {
    SetEnvironmentVariableW(L"LOCALAPPDATA", wideFromWtf8(journals.path()).c_str());
    SetEnvironmentVariableW(L"LC_ALL", nullptr);
    SetEnvironmentVariableW(L"LC_MESSAGES", L"ru_RU.UTF-8");
    std::wstring line = quoted(wideFromWtf8(PLITVANE_CLI));
    for (const std::string& argument : arguments) {
        line += L" " + quoted(wideFromWtf8(argument));
    }
    test::WindowsScratch outputs;
    const std::wstring outPath = wideFromWtf8(outputs.pathOf("out"));
    const std::wstring errPath = wideFromWtf8(outputs.pathOf("err"));
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE out = CreateFileW(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                             CREATE_ALWAYS, 0, nullptr);
    HANDLE err = CreateFileW(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                             CREATE_ALWAYS, 0, nullptr);
    HANDLE in = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                            OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    Ran ran;
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                       nullptr, &startup, &process) != FALSE) {
        WaitForSingleObject(process.hProcess, 120'000);
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        ran.exitCode = static_cast<int>(code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(in);
    CloseHandle(out);
    CloseHandle(err);
    ran.out = readAll(outPath);
    ran.err = readAll(errPath);
    return ran;
}

bool underWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

struct CliCase {
    std::string scenario;
    Files source;
    Files target;
    // Each run in turn; "SRC" and "DST" stand for the two folders.
    std::vector<std::vector<std::string>> runs;
    int exitCode;        // of the last run
    std::string output;  // that the last run's output holds (stdout, then stderr)
    Files sourceAfter;
    Files targetAfter;
};

class CliOnWindows : public testing::TestWithParam<CliCase> {};

TEST_P(CliOnWindows, RunsAsOnLinux) {
    const CliCase& c = GetParam();
    test::WindowsScratch source;
    test::WindowsScratch target;
    test::WindowsScratch journals;
    for (const auto& [name, content] : c.source) {
        source.write(name, content);
    }
    for (const auto& [name, content] : c.target) {
        target.write(name, content);
    }
    Ran ran;
    for (const std::vector<std::string>& run : c.runs) {
        std::vector<std::string> arguments;
        for (const std::string& argument : run) {
            arguments.push_back(argument == "SRC"   ? source.path()
                                : argument == "DST" ? target.path()
                                                    : argument);
        }
        ran = runCli(arguments, journals);
    }
    EXPECT_EQ(ran.exitCode, c.exitCode) << ran.out << ran.err;
    EXPECT_NE((ran.out + ran.err).find(c.output), std::string::npos) << ran.out << ran.err;
    EXPECT_EQ(test::keptByKind(source.contents()), c.sourceAfter);
    EXPECT_EQ(test::keptByKind(target.contents()), c.targetAfter);
}

const Files kPhotos = {{"Фото 1.jpg", "one"}, {"Красивая картинка.jpg", "pretty"}};

// Photos whose dates taken run against their names, and one without (changed now: last).
const std::string kTakenLater = test::jpegTakenAt("2020:01:02 03:04:05");
const std::string kTakenEarlier = test::jpegTakenAt("2019:01:02 03:04:05");
const std::string kUndated = test::jpegWithoutExif();

INSTANTIATE_TEST_SUITE_P(
    Cases, CliOnWindows,
    testing::Values(
        CliCase{"rename_with_transliteration_and_numbers",
                kPhotos,
                {},
                {{"run", "-r", "-T", "-N", "-y", "SRC"}},
                0,
                "Готово: 2, пропущено: 0, ошибок: 0",
                {{"1-krasivaya-kartinka.jpg", "pretty"}, {"2-foto-1.jpg", "one"}},
                {}},
        CliCase{"numbering_by_the_date_taken",
                {{"a.jpg", kUndated}, {"b.jpg", kTakenLater}, {"c.jpg", kTakenEarlier}},
                {},
                {{"run", "-r", "-N", "--order", "taken", "-y", "SRC"}},
                0,
                "у 1 файла нет даты съёмки",
                {{"1 c.jpg", kTakenEarlier}, {"2 b.jpg", kTakenLater}, {"3 a.jpg", kUndated}},
                {}},
        CliCase{
            "copy_to_another_folder",
            kPhotos,
            {{"keep.txt", "kept"}},
            {{"run", "-c", "-T", "-y", "-t", "DST", "SRC"}},
            0,
            "Готово: 2",
            kPhotos,
            {{"keep.txt", "kept"}, {"foto-1.jpg", "one"}, {"krasivaya-kartinka.jpg", "pretty"}}},
        CliCase{"dry_run_tells_every_state_and_touches_nothing",
                {{"Нул.txt", "n"}, {"Ёлка.txt", "e"}, {"елка.TXT", "e2"}, {"Щ.txt", "s"}},
                {{"SCH.TXT", "other"}},
                {{"run", "-c", "-T", "-n", "-t", "DST", "SRC"}},
                1,
                "елка.TXT\telka.TXT\tok\n"
                "Ёлка.txt\telka.txt\tcollision\n"
                "Нул.txt\tnul.txt\tinvalid\n"
                "Щ.txt\tsch.txt\texists\n",
                {{"Нул.txt", "n"}, {"Ёлка.txt", "e"}, {"елка.TXT", "e2"}, {"Щ.txt", "s"}},
                {{"SCH.TXT", "other"}}},
        CliCase{"names_that_differ_by_case_collide",
                {{"Ёлка.txt", "e"}, {"елка.TXT", "e2"}},
                {},
                {{"run", "-r", "-T", "-y", "SRC"}},
                1,
                "имя уже занято файлом",
                {{"elka.TXT", "e2"}, {"Ёлка.txt", "e"}},
                {}},
        CliCase{"a_refused_name_fails_with_both_names_and_the_reason",
                {{"Нул.txt", "n"}, {"Сад.txt", "g"}},
                {},
                {{"run", "-r", "-T", "-y", "SRC"}},
                1,
                "Нул.txt → nul.txt: такое имя файла недопустимо в Windows",
                {{"Нул.txt", "n"}, {"sad.txt", "g"}},
                {}},
        CliCase{"undo_brings_every_name_back",
                kPhotos,
                {},
                {{"run", "-r", "-T", "-N", "-y", "SRC"}, {"undo", "-y"}},
                0,
                "Отменено: 2, не удалось: 0",
                kPhotos,
                {}},
        CliCase{"an_agreed_replace_keeps_the_old_file_and_undo_restores_it",
                {{"Фото.jpg", "new"}},
                {{"foto.jpg", "old"}},
                {{"run", "-r", "-T", "-y", "--overwrite", "yes", "-t", "DST", "SRC"}},
                0,
                "Заменённые файлы сохранены в скрытых папках рядом с новыми именами "
                "(.plitvane-kept-…), "
                "отмена вернёт их: 1.",
                {},
                {{"foto.jpg", "new"}, {"<kept>", "<folder> [hidden]"}, {"<kept>/foto.jpg", "old"}}},
        // A second copy run that replaced nothing left nothing to undo: its undo says so and
        // leaves the first run's copies, byte for byte what it would have made, where they are.
        CliCase{"a_run_that_did_nothing_is_undone_as_nothing",
                kPhotos,
                {},
                {{"run", "-c", "-T", "-y", "-t", "DST", "SRC"},
                 {"run", "-c", "-T", "-y", "--overwrite", "no", "-t", "DST", "SRC"},
                 {"undo", "-y"}},
                0,
                "не оставила изменений",
                kPhotos,
                {{"foto-1.jpg", "one"}, {"krasivaya-kartinka.jpg", "pretty"}}},
        CliCase{
            "undo_of_a_replace_puts_both_files_back",
            {{"Фото.jpg", "new"}},
            {{"foto.jpg", "old"}},
            {{"run", "-r", "-T", "-y", "--overwrite", "yes", "-t", "DST", "SRC"}, {"undo", "-y"}},
            0,
            "Отменено: 1, возвращено заменённых: 1, не удалось: 0",
            {{"Фото.jpg", "new"}},
            {{"foto.jpg", "old"}}}),
    test::ScenarioName());

// "/?" asks a Windows program for its help, as "--help" does.
TEST(CliOnWindowsHelp, SlashQuestionShowsTheHelp) {
    const test::WindowsScratch journals;
    const Ran help = runCli({"/?"}, journals);
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_EQ(help.out, runCli({"--help"}, journals).out);
    EXPECT_NE(help.out.find("Использование: plitvane-cli"), std::string::npos) << help.out;
}

TEST(CliOnWindowsHistory, ListsTheRunsNewestFirst) {
    test::WindowsScratch source;
    test::WindowsScratch journals;
    source.write("Сад.txt", "g");
    ASSERT_EQ(runCli({"run", "-r", "-T", "-y", source.path()}, journals).exitCode, 0);
    const Ran history = runCli({"history"}, journals);
    EXPECT_EQ(history.exitCode, 0);
    EXPECT_NE(history.out.find("\trename\t"), std::string::npos) << history.out;
    EXPECT_NE(history.out.find("\t1\tcomplete\n"), std::string::npos) << history.out;
}

bool readOnly(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(wideFromWtf8(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

void makeReadOnly(const std::string& path) {
    SetFileAttributesW(wideFromWtf8(path).c_str(), FILE_ATTRIBUTE_READONLY);
}

// Read-only files copied over a read-only file, with consent: the undo removes the read-only
// copies it made and brings the replaced file back, read-only as it was; nothing stays behind.
TEST(CliOnWindowsReadOnly, TheUndoOfReadOnlyCopiesPutsEveryFileBack) {
    test::WindowsScratch source;
    test::WindowsScratch target;
    test::WindowsScratch journals;
    source.write("Аня.txt", "anya");
    source.write("Боря.txt", "borya");
    target.write("borya.txt", "the old borya");
    for (const std::string& path :
         {source.pathOf("Аня.txt"), source.pathOf("Боря.txt"), target.pathOf("borya.txt")}) {
        makeReadOnly(path);
    }
    const Files sourceBefore = source.contents();
    const Files targetBefore = target.contents();
    const Ran ran =
        runCli({"run", "-c", "-T", "-y", "--overwrite", "yes", "-t", target.path(), source.path()},
               journals);
    ASSERT_EQ(ran.exitCode, 0) << ran.out << ran.err;
    EXPECT_TRUE(readOnly(target.pathOf("anya.txt")));

    const Ran undone = runCli({"undo", "-y"}, journals);
    EXPECT_EQ(undone.exitCode, 0) << undone.out << undone.err;
    EXPECT_NE(undone.out.find("Отменено: 2, возвращено заменённых: 1, не удалось: 0"),
              std::string::npos)
        << undone.out;
    EXPECT_EQ(source.contents(), sourceBefore);
    EXPECT_EQ(target.contents(), targetBefore);
    EXPECT_TRUE(readOnly(target.pathOf("borya.txt")));
}

TEST(CliOnWindowsCase, ACaseOnlyRenameTakesTheNewCase) {
    test::WindowsScratch source;
    test::WindowsScratch journals;
    source.write("FOTO.JPG", "photo");
    const Ran ran = runCli({"run", "-r", "-T", "-y", source.path()}, journals);
    EXPECT_EQ(ran.exitCode, 0) << ran.out << ran.err;
    if (underWine() && source.contents().contains("FOTO.JPG")) {
        GTEST_SKIP() << "Wine makes a rename that changes letter case only a no-op; the call "
                        "that the file layer makes is checked through its seam";
    }
    EXPECT_EQ(source.contents(), (Files{{"foto.jpg", "photo"}}));
}

}  // namespace
}  // namespace plitvane
