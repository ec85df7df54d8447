#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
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

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> result;
    std::size_t at = 0;
    for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1) {
        result.push_back(line.substr(at, tab - at));
    }
    result.push_back(line.substr(at));
    return result;
}

// 5,000 files "Файл 00000.txt" ... in `folder`, each holding its number: enough for a signal
// to come in the middle.
Contents manyFiles(const ScratchFolder& folder) {
    Contents files;
    for (int i = 0; i < 5000; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Файл %05d.txt", i);
        files[name] = std::to_string(i);
        folder.write(name, std::to_string(i));
    }
    return files;
}

// Every test has journals and trash of its own.
class CliUndo : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("LC_ALL", "C.UTF-8", 1);
        for (const auto& [name, content] : kFiles) {
            folder.write(name, content);
        }
    }

    test::CliResult run(std::vector<std::string> args) {
        args.insert(args.begin(), "run");
        args.push_back("--yes");
        args.push_back(folder.path());
        return runCli(args);
    }

    // The history's lines, each split into its fields.
    std::vector<std::vector<std::string>> history() {
        const test::CliResult result = runCli({"history"});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        std::vector<std::vector<std::string>> runs;
        for (const std::string& line : lines(result.out)) {
            runs.push_back(fields(line));
        }
        return runs;
    }

    std::string onlyJournal() {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(user.journalFolder())) {
            found.push_back(entry.path());
        }
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? std::string() : found.front();
    }

    const Contents kFiles{
        {"Красивая картинка.jpg", "picture"}, {"Ёлка.txt", "tree"}, {"notes.txt", "notes"}};
    test::ScratchUserFolders user;
    ScratchFolder folder;
};

// A run of each method, then its undo: the folders hold what they held before, byte for byte.
struct RoundTripCase {
    const char* scenario;
    std::vector<std::string> runArgs;
    const char* otherParent;  // where the run's --to folder is made; none without
};

class CliUndoRoundTrip : public CliUndo, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(CliUndoRoundTrip, UndoBringsEveryFileBack) {
    const char* parent = GetParam().otherParent;
    ScratchFolder other(parent != nullptr ? parent : "/tmp");
    std::vector<std::string> args = GetParam().runArgs;
    if (parent != nullptr) {
        args.insert(args.end(), {"--to", other.path()});
    }
    const test::CliResult ran = run(args);
    ASSERT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_NE(ran.out.find("Отменить: plitvane-cli undo"), std::string::npos) << ran.out;
    ASSERT_NE(folder.contents() == kFiles && other.contents().empty(), true)
        << "the run changed nothing";

    const test::CliResult undone = runCli({"undo", "--yes"});
    EXPECT_EQ(undone.exitCode, 0) << undone.out << undone.err;
    EXPECT_EQ(folder.contents(), kFiles);
    EXPECT_EQ(other.contents(), Contents{});
    const auto runs = history();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].back(), "undone");
}

INSTANTIATE_TEST_SUITE_P(
    Methods, CliUndoRoundTrip,
    ::testing::Values(
        RoundTripCase{"rename", {"--rename", "--translit"}, nullptr},
        RoundTripCase{"rename_with_numbers", {"-r", "-T", "-N"}, nullptr},
        RoundTripCase{"move_to_another_folder", {"--rename", "-T"}, "/tmp"},
        // Moved by copying there and back again (/dev/shm is another file system here).
        RoundTripCase{"move_to_another_file_system", {"--rename", "-T"}, "/dev/shm"},
        RoundTripCase{"copy_in_place", {"--copy", "--number"}, nullptr},
        RoundTripCase{"copy_to_another_folder", {"--copy", "-T"}, "/tmp"},
        RoundTripCase{"copy_to_another_file_system", {"--copy", "-T"}, "/dev/shm"}),
    test::ScenarioName());

TEST_F(CliUndo, HistoryListsRunsNewestFirstWithTheirFields) {
    ScratchFolder other;
    ASSERT_EQ(run({"-r", "-T"}).exitCode, 0);
    ASSERT_EQ(run({"-c", "-N", "--to", other.path()}).exitCode, 0);
    const auto runs = history();
    ASSERT_EQ(runs.size(), 2u);
    ASSERT_EQ(runs[0].size(), 7u);
    // ID START METHOD FOLDER TARGET DONE STATE
    EXPECT_GT(runs[0][0], runs[1][0]);
    EXPECT_EQ(runs[0][0].find(' '), std::string::npos);
    EXPECT_EQ(runs[0][1].size(), std::string("2026-12-15T14:39:24+00:00").size()) << runs[0][1];
    EXPECT_EQ(runs[0][1][10], 'T');
    EXPECT_EQ(runs[0][2], "copy");
    EXPECT_EQ(runs[1][2], "rename");
    EXPECT_EQ(runs[1][3], std::filesystem::canonical(folder.path()).string());
    EXPECT_EQ(runs[0][4], std::filesystem::canonical(other.path()).string());
    EXPECT_EQ(runs[1][4], runs[1][3]);
    EXPECT_EQ(runs[1][5], "2");  // notes.txt keeps its name
    EXPECT_EQ(runs[0][5], "3");
    EXPECT_EQ(runs[0][6], "complete");
}

TEST_F(CliUndo, UndoingTwiceReversesNothingTheSecondTime) {
    ASSERT_EQ(run({"-r", "-T"}).exitCode, 0);
    const std::string id = history().at(0).at(0);
    ASSERT_EQ(runCli({"undo", "--yes", id}).exitCode, 0);
    folder.write("krasivaya-kartinka.jpg", "a new file under the old new name");
    const Contents before = folder.contents();

    const test::CliResult again = runCli({"undo", "--yes", id});
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_NE(again.err.find("Отменять нечего"), std::string::npos) << again.err;
    EXPECT_EQ(runCli({"undo", "--yes"}).exitCode, 2);
    EXPECT_EQ(folder.contents(), before);
}

// Without an ID, undo takes the newest run not undone yet: two undos, two runs back.
TEST_F(CliUndo, UndoWithoutIdGoesBackRunByRun) {
    ASSERT_EQ(run({"-r", "-T"}).exitCode, 0);
    const Contents afterFirst = folder.contents();
    ASSERT_EQ(run({"-r", "-N"}).exitCode, 0);
    ASSERT_EQ(runCli({"undo", "--yes"}).exitCode, 0);
    EXPECT_EQ(folder.contents(), afterFirst);
    ASSERT_EQ(runCli({"undo", "--yes"}).exitCode, 0);
    EXPECT_EQ(folder.contents(), kFiles);
}

// An agreed replace keeps the old file in the trash; the undo brings its content back.
TEST_F(CliUndo, AReplacedFileComesBackFromTheTrash) {
    folder.write("elka.txt", "the file that was there");
    const test::CliResult ran = run({"-r", "-T", "--overwrite", "yes"});
    ASSERT_EQ(ran.exitCode, 0) << ran.out << ran.err;
    EXPECT_NE(ran.out.find("Заменённых файлов отправлено в корзину: 1."), std::string::npos)
        << ran.out;
    EXPECT_EQ(test::readFile(folder.pathOf("elka.txt")), "tree");
    EXPECT_EQ(test::readFile(user.homeTrash() + "/files/elka.txt"), "the file that was there");
    const std::string info = test::readFile(user.homeTrash() + "/info/elka.txt.trashinfo");
    EXPECT_NE(info.find("[Trash Info]\nPath=/"), std::string::npos) << info;
    EXPECT_NE(info.find("/elka.txt\nDeletionDate="), std::string::npos) << info;

    const test::CliResult undone = runCli({"undo", "--yes"});
    EXPECT_EQ(undone.exitCode, 0) << undone.out << undone.err;
    Contents expected = kFiles;
    expected["elka.txt"] = "the file that was there";
    EXPECT_EQ(folder.contents(), expected);
    EXPECT_FALSE(std::filesystem::exists(user.homeTrash() + "/info/elka.txt.trashinfo"));
}

// A replace on a file system other than the home's goes to the trash at the top of its volume.
TEST_F(CliUndo, AReplaceOnAnotherFileSystemUsesThatVolumesTrash) {
    if (!test::onDifferentFileSystems("/dev/shm", "/tmp")) {
        GTEST_SKIP() << "needs /dev/shm and /tmp on different file systems";
    }
    ScratchFolder ram("/dev/shm");
    const std::string unique = "zamena-" + std::to_string(getpid()) + ".txt";
    ram.write("Замена-" + std::to_string(getpid()) + ".txt", "new");
    ram.write(unique, "old");
    ASSERT_EQ(runCli({"run", "-r", "-T", "--yes", "--overwrite", "yes", ram.path()}).exitCode, 0);
    const std::string trash = "/dev/shm/.Trash-" + std::to_string(geteuid());
    EXPECT_EQ(test::readFile(trash + "/files/" + unique), "old");
    const std::string info = test::readFile(trash + "/info/" + unique + ".trashinfo");
    // Relative to the top of the volume.
    EXPECT_NE(info.find("Path=" + ram.path().substr(std::string("/dev/shm/").size())),
              std::string::npos)
        << info;

    ASSERT_EQ(runCli({"undo", "--yes"}).exitCode, 0);
    EXPECT_EQ(ram.contents(),
              (Contents{{"Замена-" + std::to_string(getpid()) + ".txt", "new"}, {unique, "old"}}));
    EXPECT_FALSE(std::filesystem::exists(trash + "/info/" + unique + ".trashinfo"));
}

// A move to another file system over a file there: the undo copies the file back, and the file
// it replaced can come back from the trash only once that copy's source at the name is gone.
TEST_F(CliUndo, AMoveOverAFileOnAnotherFileSystemIsUndoneWhole) {
    if (!test::onDifferentFileSystems("/dev/shm", "/tmp")) {
        GTEST_SKIP() << "needs /dev/shm and /tmp on different file systems";
    }
    ScratchFolder ram("/dev/shm");
    const std::string replaced = "elka.txt";
    ram.write(replaced, "the file that was there");
    const test::CliResult ran = run({"-r", "-T", "--overwrite", "yes", "--to", ram.path()});
    ASSERT_EQ(ran.exitCode, 0) << ran.out << ran.err;
    ASSERT_EQ(test::readFile(ram.pathOf(replaced)), "tree");

    const test::CliResult undone = runCli({"undo", "--yes"});
    EXPECT_EQ(undone.exitCode, 0) << undone.out << undone.err;
    EXPECT_EQ(folder.contents(), kFiles);
    EXPECT_EQ(ram.contents(), (Contents{{replaced, "the file that was there"}}));
}

TEST_F(CliUndo, ANameTakenSinceIsAFailureAndTheRestIsReversed) {
    ASSERT_EQ(run({"-r", "-T"}).exitCode, 0);
    folder.write("Ёлка.txt", "someone else's");

    const test::CliResult undone = runCli({"undo", "--yes"});
    EXPECT_EQ(undone.exitCode, 1);
    EXPECT_NE(undone.out.find("elka.txt → Ёлка.txt: старое имя занято другим файлом"),
              std::string::npos)
        << undone.out;
    EXPECT_EQ(folder.contents(), (Contents{{"Красивая картинка.jpg", "picture"},
                                           {"Ёлка.txt", "someone else's"},
                                           {"elka.txt", "tree"},
                                           {"notes.txt", "notes"}}));
    EXPECT_EQ(history().at(0).back(), "partly-undone");

    // Once the name is free again, the rest goes back too.
    ASSERT_EQ(unlink(folder.pathOf("Ёлка.txt").c_str()), 0);
    EXPECT_EQ(runCli({"undo", "--yes"}).exitCode, 0);
    EXPECT_EQ(folder.contents(), kFiles);
    EXPECT_EQ(history().at(0).back(), "undone");
}

TEST_F(CliUndo, ACopyEditedSinceIsKept) {
    ASSERT_EQ(run({"-c", "-T"}).exitCode, 0);
    folder.write("elka.txt", "edited after the copy");

    const test::CliResult undone = runCli({"undo", "--yes"});
    EXPECT_EQ(undone.exitCode, 1);
    EXPECT_NE(undone.out.find("elka.txt: копия изменилась после обработки; оставлена"),
              std::string::npos)
        << undone.out;
    Contents expected = kFiles;
    expected["elka.txt"] = "edited after the copy";
    EXPECT_EQ(folder.contents(), expected);
}

TEST_F(CliUndo, DryRunPrintsWhatItWouldDoAndTouchesNothing) {
    ASSERT_EQ(run({"-r", "-T"}).exitCode, 0);
    const Contents afterRun = folder.contents();
    const test::CliResult dry = runCli({"undo", "--dry-run"});
    EXPECT_EQ(dry.exitCode, 0) << dry.err;
    // Last step first; the run went in list order (C collation: Ё before К).
    EXPECT_EQ(dry.out,
              "krasivaya-kartinka.jpg\tКрасивая картинка.jpg\tmove-back\n"
              "elka.txt\tЁлка.txt\tmove-back\n");
    EXPECT_EQ(folder.contents(), afterRun);
    EXPECT_EQ(history().at(0).back(), "complete");
}

TEST_F(CliUndo, WithoutATerminalOrYesNothingIsUndone) {
    ASSERT_EQ(run({"-r", "-T"}).exitCode, 0);
    const Contents afterRun = folder.contents();
    const test::CliResult undone = runCli({"undo"});
    EXPECT_EQ(undone.exitCode, 2);
    EXPECT_NE(undone.err.find("--yes"), std::string::npos) << undone.err;
    EXPECT_EQ(folder.contents(), afterRun);
}

TEST_F(CliUndo, BadUsageAndUnknownRunsExitTwo) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"undo", "--fast"},
                                                 {"undo", "1", "2"},
                                                 {"undo", "--yes", ""},
                                                 {"undo", "--yes", "20260101-000000-000"},
                                                 {"undo", "--yes", "../../etc/passwd"},
                                                 {"history", "extra"},
                                                 {"-V", "extra"},
                                                 {"--help", "extra"}}) {
        EXPECT_EQ(runCli(args).exitCode, 2) << args.back();
    }
    EXPECT_EQ(runCli({"undo", "--yes"}).exitCode, 2);  // no run yet
}

// A journal cut off mid-line (a power cut while it was written): read up to its last whole
// line, the files of the cut-off steps are found under one name or the other, and the history
// tells what the folders show: both files were renamed.
TEST_F(CliUndo, AJournalCutMidLineIsUndoneAsFarAsItGoes) {
    ASSERT_EQ(run({"-r", "-T"}).exitCode, 0);
    const std::string journal = onlyJournal();
    std::string text = test::readFile(journal);
    const std::size_t firstDone = text.find("\nd\t");
    ASSERT_NE(firstDone, std::string::npos) << text;
    ASSERT_EQ(truncate(journal.c_str(), static_cast<off_t>(firstDone + 2)), 0);  // "\nd" kept

    const auto runs = history();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0][5], "2");
    EXPECT_EQ(runs[0][6], "interrupted");
    const test::CliResult undone = runCli({"undo", "--yes"});
    EXPECT_EQ(undone.exitCode, 0) << undone.out << undone.err;
    EXPECT_EQ(folder.contents(), kFiles);
    EXPECT_EQ(history().at(0).back(), "undone");
}

// The run's process killed outright mid-run: its journal stops short, and the undo finds every
// file under one of its two names.
TEST(CliUndoKilled, AKilledRunIsUndoneInFull) {
    test::ScratchUserFolders user;
    ScratchFolder folder;
    const Contents original = manyFiles(folder);
    const std::string firstNew = folder.pathOf("fajl-00000.txt");
    const test::CliResult ran =
        runCli({"run", "-r", "-T", "--yes", folder.path()}, {}, [&](pid_t pid) {
            struct stat st;
            for (int tries = 0; tries < 20000 && stat(firstNew.c_str(), &st) != 0; ++tries) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
            kill(pid, SIGKILL);
        });
    if (!ran.killed) {
        GTEST_SKIP() << "the run ended before it was killed";
    }
    ASSERT_NE(folder.contents(), original) << "killed before it began";

    const test::CliResult undone = runCli({"undo", "--yes"});
    EXPECT_EQ(undone.exitCode, 0) << undone.out << undone.err;
    EXPECT_EQ(folder.contents(), original);
}

// Where the journal cannot be started, the run does not start either.
TEST(CliUndoJournal, NoJournalNoRun) {
    test::ScratchUserFolders user;
    ScratchFolder folder;
    folder.write("Ёлка.txt", "tree");
    folder.write("state", "a file where the journal folder should be");
    setenv("XDG_STATE_HOME", folder.pathOf("state").c_str(), 1);
    const test::CliResult ran = runCli({"run", "-r", "-T", "--yes", folder.path()});
    EXPECT_EQ(ran.exitCode, 2);
    EXPECT_NE(ran.err.find("Не удалось начать журнал обработки"), std::string::npos) << ran.err;
    EXPECT_EQ(
        folder.contents(),
        (Contents{{"Ёлка.txt", "tree"}, {"state", "a file where the journal folder should be"}}));
}

// Holds a run's journal as a run or an undo going in another process would.
class HeldJournal {
  public:
    explicit HeldJournal(const std::string& path) : m_fd(open(path.c_str(), O_RDWR | O_CLOEXEC)) {
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        m_held = m_fd >= 0 && fcntl(m_fd, F_OFD_SETLK, &lock) == 0;
    }
    ~HeldJournal() { close(m_fd); }
    HeldJournal(const HeldJournal&) = delete;
    HeldJournal& operator=(const HeldJournal&) = delete;
    bool held() const { return m_held; }

  private:
    int m_fd;
    bool m_held = false;
};

// A run still going (in another process, or waiting at its question) is not undone, and the
// history says that it goes.
TEST_F(CliUndo, ARunStillGoingIsNotUndone) {
    ASSERT_EQ(run({"-r", "-T"}).exitCode, 0);
    const Contents afterRun = folder.contents();
    const std::string id = history().at(0).at(0);
    {
        const HeldJournal going(onlyJournal());
        ASSERT_TRUE(going.held());
        EXPECT_EQ(history().at(0).back(), "running");
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"undo", "--yes"}, {"undo", "--yes", id}}) {
            const test::CliResult undone = runCli(args);
            EXPECT_EQ(undone.exitCode, 2);
            EXPECT_NE(undone.err.find("обработка " + id + " ещё идёт"), std::string::npos)
                << undone.err;
        }
        EXPECT_EQ(folder.contents(), afterRun);
    }
    EXPECT_EQ(runCli({"undo", "--yes"}).exitCode, 0);
    EXPECT_EQ(folder.contents(), kFiles);
}

// A journal of no bytes (its run killed before the header reached the disk) is no run: the
// history leaves it out, undo passes over it, and it goes.
TEST_F(CliUndo, AnEmptyJournalIsPassedOverAndRemoved) {
    ASSERT_EQ(run({"-r", "-T"}).exitCode, 0);
    const std::string empty = user.journalFolder() + "/20991231-235959-999.journal";
    test::writeFile(empty, "");
    EXPECT_EQ(history().size(), 1u);
    const test::CliResult undone = runCli({"undo", "--yes"});
    EXPECT_EQ(undone.exitCode, 0) << undone.err;
    EXPECT_EQ(folder.contents(), kFiles);
    EXPECT_FALSE(std::filesystem::exists(empty));
}

// A folder whose path is longer than a path may be cannot be written in the journal, and its
// run could never be undone: it does not start.
TEST_F(CliUndo, ARunWhoseFolderCannotBeRecordedDoesNotStart) {
    const std::string top = std::filesystem::current_path();
    ASSERT_EQ(chdir(folder.path().c_str()), 0);
    const std::string step(200, 'd');
    for (std::size_t length = folder.path().size(); length <= PATH_MAX; length += step.size() + 1) {
        ASSERT_EQ(mkdir(step.c_str(), 0700), 0);
        ASSERT_EQ(chdir(step.c_str()), 0);
    }
    test::writeFile("Ёлка.txt", "deep");
    const test::CliResult ran = runCli({"run", "-rT", "--yes", "."});
    EXPECT_EQ(ran.exitCode, 2);
    EXPECT_NE(ran.err.find("Путь папки нельзя записать в журнал"), std::string::npos) << ran.err;
    EXPECT_EQ(test::readFile("Ёлка.txt"), "deep");
    ASSERT_EQ(chdir(top.c_str()), 0);
}

// A replaced file that left the trash cannot come back: the undo says so, the history tells the
// run as partly undone, and a later undo has nothing more to do.
TEST_F(CliUndo, AReplacedFileGoneFromTheTrashLeavesTheRunPartlyUndone) {
    folder.write("elka.txt", "the file that was there");
    ASSERT_EQ(run({"-r", "-T", "--overwrite", "yes"}).exitCode, 0);
    ASSERT_EQ(unlink((user.homeTrash() + "/files/elka.txt").c_str()), 0);
    const test::CliResult undone = runCli({"undo", "--yes"});
    EXPECT_EQ(undone.exitCode, 1);
    EXPECT_NE(undone.out.find("заменённого файла больше нет в корзине"), std::string::npos)
        << undone.out;
    EXPECT_EQ(folder.contents(), kFiles);
    EXPECT_EQ(history().at(0).back(), "partly-undone");
    EXPECT_EQ(runCli({"undo", "--yes"}).exitCode, 2);
}

// An undo stopped by a signal ends after its current file, marks what it did, and exits with
// the signal's status; the next undo does the rest.
TEST(CliUndoSignal, AnInterruptedUndoMarksWhatItDidAndTheNextFinishes) {
    test::ScratchUserFolders user;
    ScratchFolder folder;
    const Contents original = manyFiles(folder);
    ASSERT_EQ(runCli({"run", "-r", "-T", "--yes", folder.path()}).exitCode, 0);
    const std::string lastBack = folder.pathOf("Файл 04999.txt");
    const test::CliResult stopped = runCli({"undo", "--yes"}, {}, [&](pid_t pid) {
        struct stat st;
        for (int tries = 0; tries < 20000 && stat(lastBack.c_str(), &st) != 0; ++tries) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        kill(pid, SIGINT);
    });
    if (stopped.exitCode == 0) {
        GTEST_SKIP() << "the undo ended before the signal came";
    }
    EXPECT_FALSE(stopped.killed);
    EXPECT_EQ(stopped.exitCode, 130) << stopped.err;
    EXPECT_NE(stopped.out.find("Отмена остановлена."), std::string::npos) << stopped.out;
    const test::CliResult rest = runCli({"undo", "--yes"});
    EXPECT_EQ(rest.exitCode, 0) << rest.out << rest.err;
    EXPECT_EQ(folder.contents(), original);
}

// Runs at the edges of mounts, end to end: each with distinct contents checked after the run
// and after its undo. They need a process that may mount, and are skipped elsewhere (the fault
// seam covers the same paths in the unit tests).
struct MountCase {
    const char* scenario;
    Contents files;     // the folder's
    bool bindOfFolder;  // the mount shows the folder itself; else a small file system, full
    Contents onMount;   // put on the small file system before the run
    std::vector<std::string> options;  // of the run, which goes --to the mount
    int runExit;
    std::string runSays;
    Contents folderAfterRun;
    Contents mountAfterRun;  // the small file system's files after the run, its trash aside
    int undoExit;
};

class CliUndoMounts : public ::testing::TestWithParam<MountCase> {};

TEST_P(CliUndoMounts, NothingIsLostAndTheUndoBringsItBack) {
    const MountCase& c = GetParam();
    test::ScratchUserFolders user;
    ScratchFolder folder;
    for (const auto& [name, content] : c.files) {
        folder.write(name, content);
    }
    const test::ScratchMount mount =
        c.bindOfFolder ? test::ScratchMount(test::ScratchMount::BindOf{folder.path()})
                       : test::ScratchMount(test::ScratchMount::OfSize{64});
    if (!mount.mounted()) {
        GTEST_SKIP() << mount.why();
    }
    for (const auto& [name, content] : c.onMount) {
        test::writeFile(mount.pathOf(name), content);
    }
    if (!c.bindOfFolder) {
        test::fillUp(mount.pathOf("filler"));
    }
    std::vector<std::string> args{"run", "--yes", "--to", mount.path()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(folder.path());
    const test::CliResult ran = runCli(args);
    EXPECT_EQ(ran.exitCode, c.runExit) << ran.out << ran.err;
    EXPECT_NE(ran.out.find(c.runSays), std::string::npos) << ran.out;
    EXPECT_EQ(folder.contents(), c.folderAfterRun);
    if (!c.bindOfFolder) {
        Contents onMount = test::contentsOf(mount.path());
        onMount.erase("filler");
        std::erase_if(onMount, [](const auto& e) { return e.first.starts_with(".Trash-"); });
        EXPECT_EQ(onMount, c.mountAfterRun);
    }
    const test::CliResult undone = runCli({"undo", "--yes"});
    EXPECT_EQ(undone.exitCode, c.undoExit) << undone.out << undone.err;
    EXPECT_EQ(folder.contents(), c.files);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, CliUndoMounts,
    ::testing::Values(
        // Numbering "0" gives "1 0", which "1 0" leaves: through another path to the folder.
        MountCase{"numbering_chain_through_a_bind_mount_of_the_folder",
                  {{"0", "zero"}, {"1 0", "one zero"}},
                  true,
                  {},
                  {"-rN", "--overwrite", "yes"},
                  0,
                  "Готово: 2, пропущено: 0, ошибок: 0",
                  {{"1 0", "zero"}, {"2 1 0", "one zero"}},
                  {},
                  0},
        // An empty file needs no room to be copied, but the old file at its new name cannot
        // be kept (its trash would be on the full file system): nothing is replaced, the rest
        // is not tried, and the undo says that the run left nothing to undo.
        MountCase{"replace_on_a_full_file_system",
                  {{"Ёлка.txt", ""}, {"Щука.txt", "pike"}},
                  false,
                  {{"elka.txt", "old"}},
                  {"-cT", "--overwrite", "yes"},
                  1,
                  "elka.txt: файл с новым именем не удалось отправить в корзину (Нет места на "
                  "устройстве); он не заменён",
                  {{"Ёлка.txt", ""}, {"Щука.txt", "pike"}},
                  {{"elka.txt", "old"}},
                  0}),
    test::ScenarioName());

}  // namespace
}  // namespace plitvane
