// Runs stopped by a signal, end to end: where the signal comes, what the report says of it,
// and what an undo then makes of the stopped run.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "cli_test_support.h"
#include "scratch_folder.h"
#include "scratch_user_folders.h"

namespace plitvane {
namespace {

using test::ScratchFolder;
using Contents = std::map<std::string, std::string>;

// Ctrl-C at the question whether to replace a file: the run stops there, the file is told as
// not begun because of the stop (not as passed over by an answer), and nothing is replaced. On a
// terminal the files not begun share one line, and the counts come last, where they are seen.
TEST(CliStop, AnInterruptAtTheOverwriteQuestionStopsTheRun) {
    test::ScratchUserFolders user;
    ScratchFolder folder;
    folder.write("Щука.txt", "pike");
    folder.write("schuka.txt", "an older pike");
    folder.write("Ёлка.txt", "tree");
    const Contents before = folder.contents();
    const test::CliResult result = test::runCliOnTerminal(
        {"run", "-rT", folder.path()}, {{"[y/N]", "y"}, {"Перезаписать?", "\x03"}});
    EXPECT_EQ(result.exitCode, 130) << result.out;
    EXPECT_EQ(result.out.find("не обработан: обработка остановлена"), std::string::npos)
        << result.out;
    EXPECT_TRUE(
        result.out.ends_with("Не начато 1 файл: обработка остановлена\r\n"
                             "Готово: 1, пропущено: 1, ошибок: 0, не начато: 1\r\n"
                             "Отменить: plitvane-cli undo\r\n"))
        << result.out;
    EXPECT_EQ(result.out.find("по ответу"), std::string::npos) << result.out;
    EXPECT_EQ(folder.contents()["schuka.txt"], "an older pike");
    EXPECT_EQ(folder.contents().at("Щука.txt"), before.at("Щука.txt"));
}

// A copy run stopped at its first question leaves nothing to undo: its undo says so and
// touches neither the copies of the earlier run, which stand at the same names byte for byte
// as the run would have made them, nor a file of the user's that no run wrote. The next undo
// reverses the earlier run.
TEST(CliStop, AStoppedCopyRunIsUndoneAsNothingAndTheEarlierCopiesStay) {
    test::ScratchUserFolders user;
    ScratchFolder source;
    ScratchFolder target;
    source.write("Аня.txt", "anya");
    source.write("Боря.txt", "borya");
    ASSERT_EQ(test::runCli({"run", "-cT", "-y", "-t", target.path(), source.path()}).exitCode, 0);
    target.write("vera.txt", "the user's own");
    const Contents copied = target.contents();
    const test::CliResult stopped =
        test::runCliOnTerminal({"run", "-cT", "-t", target.path(), source.path()},
                               {{"[y/N]", "y"}, {"Перезаписать?", "\x03"}});
    ASSERT_EQ(stopped.exitCode, 130) << stopped.out;

    const test::CliResult dryRun = test::runCli({"undo", "-n"});
    EXPECT_EQ(dryRun.exitCode, 0) << dryRun.err;
    EXPECT_EQ(dryRun.out.find("remove"), std::string::npos) << dryRun.out;
    const test::CliResult undone = test::runCli({"undo", "-y"});
    EXPECT_EQ(undone.exitCode, 0) << undone.err;
    EXPECT_NE(undone.err.find("не оставила изменений"), std::string::npos) << undone.err;
    EXPECT_EQ(target.contents(), copied);

    const test::CliResult earlier = test::runCli({"undo", "-y"});
    EXPECT_EQ(earlier.exitCode, 0) << earlier.out << earlier.err;
    EXPECT_EQ(target.contents(), (Contents{{"vera.txt", "the user's own"}}));
}

// A run whose report goes to a pipe that its reader never reads: a signal stops it within
// moments, whatever its output waits on, and the status tells the signal.
TEST(CliStop, ASignalStopsARunWhoseOutputNobodyReads) {
    test::ScratchUserFolders user;
    ScratchFolder folder;
    for (int i = 0; i < 3000; ++i) {
        folder.write("file" + std::to_string(i) + ".txt", std::to_string(i));  // unchanged
    }
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], 1);
        close(pipeEnds[0]);
        execl(PLITVANE_CLI, PLITVANE_CLI, "run", "-rT", "--yes", folder.path().c_str(), nullptr);
        _exit(127);
    }
    close(pipeEnds[1]);
    // The report fills the pipe: the program waits to write the rest.
    char state = 0;
    for (int tries = 0; tries < 1000 && state != 'S'; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const std::string stat = test::readFile("/proc/" + std::to_string(pid) + "/stat");
        state = stat[stat.rfind(')') + 2];
    }
    kill(pid, SIGTERM);
    int status = 0;
    pid_t reaped = 0;
    for (int tries = 0; tries < 1000 && reaped != pid; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        reaped = waitpid(pid, &status, WNOHANG);
    }
    const bool ended = reaped == pid;
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    close(pipeEnds[0]);
    EXPECT_TRUE(ended) << "still waiting on its output ten seconds after the signal";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 143);
}

}  // namespace
}  // namespace plitvane
