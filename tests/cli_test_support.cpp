/*
 * Runs the program in a child process and gathers what came of it. The three standard streams are
 * unlinked temporary files rather than pipes: they take output without a reader at the other end,
 * so waiting first and reading afterwards does not block on a full pipe.
 */
#include "cli_test_support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace plitvane::test {

namespace {

std::string readAll(int fd) {
    std::string text;
    lseek(fd, 0, SEEK_SET);
    char buffer[65536];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

int scratchFile() {
    char path[] = "/tmp/plitvane-cli-test-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        throw std::runtime_error("mkstemp failed");
    }
    unlink(path);
    return fd;
}

}  // namespace

CliResult runCli(const std::vector<std::string>& args, const std::string& input,
                 const std::function<void(pid_t)>& meanwhile) {
    const int in = scratchFile();
    const int out = scratchFile();
    const int err = scratchFile();
    if (write(in, input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
        throw std::runtime_error("could not write the input");
    }
    // The child shares this file offset, which the write left at the end; without the rewind it
    // would read nothing.
    lseek(in, 0, SEEK_SET);

    std::vector<char*> argv;
    std::string program = PLITVANE_CLI;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit ends the child without running the parent's exit
        // handlers or flushing its copied buffers.
        _exit(127);
    }
    if (meanwhile) {
        meanwhile(pid);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    CliResult result;
    // A death by signal is told as 128 plus its number, as shells do: SIGKILL, 9, gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.killed = !WIFEXITED(status);
    result.out = readAll(out);
    result.err = readAll(err);
    close(in);
    close(out);
    close(err);
    return result;
}

}  // namespace plitvane::test
