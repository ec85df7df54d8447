// The command line's run where it meets the world outside its folders: signals, a terminal that
// answers its questions, an output that fills up or goes away.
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

struct SignalCase {
    const char* scenario;
    int signal;
    int exitCode;
};

// Waits until the process has an unnamed file open in `folder` (a copy under way); false when
// it ends first.
bool copyUnderWay(pid_t pid, const std::string& folder) {
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    for (int tries = 0; tries < 5000; ++tries) {
        if (DIR* dir = opendir(fds.c_str())) {
            while (const dirent* entry = readdir(dir)) {
                char link[4096];
                const std::string path = fds + "/" + entry->d_name;
                const ssize_t n = readlink(path.c_str(), link, sizeof link - 1);
                if (n > 0 && std::string_view(link, static_cast<std::size_t>(n))
                                 .starts_with(folder + "/#")) {
                    closedir(dir);
                    return true;
                }
            }
            closedir(dir);
        }
        if (waitpid(pid, nullptr, WNOHANG) != 0) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

class CliRunSignals : public ::testing::TestWithParam<SignalCase> {};

// A signal in the middle of a copy: the copy gives up, nothing stands under a new name, the
// report is printed, and the status tells the signal.
TEST_P(CliRunSignals, StopReportAndExitWithTheSignalsStatus) {
    ScratchFolder source("/dev/shm");
    ScratchFolder target;
    {
        const int fd = open(source.pathOf("Большой.bin").c_str(), O_WRONLY | O_CREAT, 0644);
        std::string piece(std::size_t{1} << 20, 'x');
        for (int i = 0; i < 600; ++i) {
            piece[0] = static_cast<char>('a' + i % 26);
            ASSERT_EQ(write(fd, piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
        }
        close(fd);
    }
    source.write("Малый.txt", "small");
    const test::CliResult result =
        runCli({"run", "--copy", "--translit", "--yes", "--to", target.path(), source.path()}, {},
               [&](pid_t pid) {
                   if (copyUnderWay(pid, target.path())) {
                       kill(pid, GetParam().signal);
                   }
               });
    if (result.exitCode == 0) {
        GTEST_SKIP() << "the run ended before the signal came";
    }
    EXPECT_FALSE(result.killed);
    EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.err;
    EXPECT_EQ(target.contents(), Contents{});
    EXPECT_NE(result.out.find("Большой.bin → bolshoj.bin: не обработан: обработка остановлена"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("Малый.txt → malyj.txt: не обработан: обработка остановлена"),
              std::string::npos)
        << result.out;
}

INSTANTIATE_TEST_SUITE_P(Signals, CliRunSignals,
                         ::testing::Values(SignalCase{"interrupt", SIGINT, 130},
                                           SignalCase{"terminate", SIGTERM, 143},
                                           SignalCase{"hang_up", SIGHUP, 129}),
                         test::ScenarioName());

// The questions as a person at a terminal meets them: only a yes starts or replaces.
struct TerminalCase {
    const char* scenario;
    std::vector<test::Exchange> dialogue;
    int exitCode;
    std::string kawa;  // what kawa.txt holds afterwards
};

class CliRunOnTerminal : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(CliRunOnTerminal, AnswersDecide) {
    ScratchFolder folder;
    folder.write("Кава.txt", "new");
    folder.write("kava.txt", "old");
    const TerminalCase& c = GetParam();
    const test::CliResult result =
        test::runCliOnTerminal({"run", "-rT", "-f", "Кава*", folder.path()}, c.dialogue);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.out;
    EXPECT_EQ(test::readFile(folder.pathOf("kava.txt")), c.kawa);
}

const std::string kStartPrompt = "[y/N] ";
const std::string kOverwritePrompt = "нет для всех: ";

INSTANTIATE_TEST_SUITE_P(
    Answers, CliRunOnTerminal,
    ::testing::Values(
        TerminalCase{"start_declined_in_russian", {{kStartPrompt, "нет"}}, 2, "old"},
        TerminalCase{"start_not_taken_by_any_word", {{kStartPrompt, "конечно"}}, 2, "old"},
        TerminalCase{"start_declined_by_enter", {{kStartPrompt, ""}}, 2, "old"},
        TerminalCase{"replace_agreed_in_russian",
                     {{kStartPrompt, "да"}, {kOverwritePrompt, "да"}},
                     0,
                     "new"},
        TerminalCase{"replace_declined_in_russian",
                     {{kStartPrompt, "y"}, {kOverwritePrompt, "нет"}},
                     0,
                     "old"},
        TerminalCase{"unclear_answer_asks_again",
                     {{kStartPrompt, "y"}, {kOverwritePrompt, "может"}, {kOverwritePrompt, "n"}},
                     0,
                     "old"}),
    test::ScenarioName());

// Output that cannot be written is an error, told on stderr, whatever the command.
TEST(CliRunOutput, AFullStandardOutputIsAnError) {
    ScratchFolder folder;
    folder.write("Щука.txt", "pike");
    const std::string errors = folder.pathOf(".errors");
    const std::vector<std::vector<const char*>> commands{
        {"run", "-rTn", folder.path().c_str()}, {"--help"}, {"translit", "Щука"}};
    for (const auto& command : commands) {
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(open("/dev/full", O_WRONLY), 1);
            dup2(open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
            std::vector<const char*> argv{PLITVANE_CLI};
            argv.insert(argv.end(), command.begin(), command.end());
            argv.push_back(nullptr);
            execv(PLITVANE_CLI, const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1) << command[0];
        EXPECT_NE(test::readFile(errors).find("standard output: No space left on device"),
                  std::string::npos)
            << command[0];
    }
}

// A run whose standard output is closed (a pipe whose reader went) is not killed halfway: it
// does every file, and then tells that its report could not be written.
TEST(CliRunOutput, AClosedOutputDoesNotStopARun) {
    test::ScratchUserFolders user;
    ScratchFolder folder;
    for (int i = 0; i < 50; ++i) {
        folder.write("Файл " + std::to_string(i) + ".txt", std::to_string(i));
    }
    const std::string errors = folder.pathOf(".errors");
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    close(pipeEnds[0]);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], 1);
        dup2(open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        execl(PLITVANE_CLI, PLITVANE_CLI, "run", "-rT", "--yes", folder.path().c_str(), nullptr);
        _exit(127);
    }
    close(pipeEnds[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(test::readFile(errors).find("standard output: Broken pipe"), std::string::npos);
    const Contents after = folder.contents();
    EXPECT_EQ(std::count_if(after.begin(), after.end(),
                            [](const auto& entry) { return entry.first.starts_with("fajl-"); }),
              50);
}

// Whether a process catches SIGINT now (its handler is in place).
bool catchesInterrupts(pid_t pid) {
    std::string status;
    try {
        status = test::readFile("/proc/" + std::to_string(pid) + "/status");
    } catch (const std::exception&) {
        return false;
    }
    const std::size_t at = status.find("SigCgt:\t");
    return at != std::string::npos &&
           (std::stoull(status.substr(at + 8, 16), nullptr, 16) & (1u << (SIGINT - 1))) != 0;
}

// Ctrl-C as soon as the run watches for it, before or while it asks whether to start: the
// question ends unanswered, nothing is done, and the status says why.
TEST(CliRunOnTerminalSignal, AnInterruptEndsTheStartQuestion) {
    test::ScratchUserFolders user;
    ScratchFolder folder;
    for (int i = 0; i < 20000; ++i) {
        folder.write("Файл " + std::to_string(i) + ".txt", "");
    }
    const Contents before = folder.contents();
    const test::CliResult result =
        test::runCliOnTerminal({"run", "-rT", folder.path()}, {}, [](pid_t pid) {
            for (int tries = 0; tries < 20000 && !catchesInterrupts(pid); ++tries) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            kill(pid, SIGINT);
        });
    EXPECT_FALSE(result.killed) << result.out;
    EXPECT_EQ(result.exitCode, 130) << result.out;
    EXPECT_EQ(folder.contents(), before);
}

}  // namespace
}  // namespace plitvane
