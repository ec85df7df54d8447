#include "cli_test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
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

// In the child, before the program starts: it speaks Russian, as the window does and as the
// tests read its texts, unless a test asked for a language. A locale that a test set for the
// order of names is kept for the order only.
void speakRussian() {
    if (std::getenv("LC_MESSAGES") != nullptr) {
        return;
    }
    const char* all = std::getenv("LC_ALL");
    if (all != nullptr && *all != '\0') {
        setenv("LC_COLLATE", all, 0);
        unsetenv("LC_ALL");
    }
    setenv("LC_MESSAGES", "ru_RU.UTF-8", 1);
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
        speakRussian();
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (meanwhile) {
        meanwhile(pid);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    CliResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.killed = !WIFEXITED(status);
    result.out = readAll(out);
    result.err = readAll(err);
    close(in);
    close(out);
    close(err);
    return result;
}

CliResult runCliOnTerminal(const std::vector<std::string>& args,
                           const std::vector<Exchange>& dialogue,
                           const std::function<void(pid_t)>& meanwhile) {
    std::vector<std::string> copies = args;
    std::string program = PLITVANE_CLI;
    std::vector<char*> argv{program.data()};
    for (std::string& arg : copies) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid < 0) {
        throw std::runtime_error("forkpty failed");
    }
    if (pid == 0) {
        speakRussian();
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (meanwhile) {
        meanwhile(pid);
    }
    CliResult result;
    std::size_t answered = 0;
    std::size_t seenUpTo = 0;  // output before this was matched against a prompt already
    for (;;) {
        struct pollfd ready {
            terminal, POLLIN, 0
        };
        if (poll(&ready, 1, 10000) <= 0) {
            break;  // nothing for ten seconds: the program waits on something it will not get
        }
        char buffer[4096];
        const ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n <= 0) {
            break;  // the program ended: the terminal is closed
        }
        result.out.append(buffer, static_cast<std::size_t>(n));
        if (answered == dialogue.size()) {
            continue;
        }
        const std::string& prompt = dialogue[answered].prompt;
        const std::size_t at = result.out.find(prompt, seenUpTo);
        if (at != std::string::npos) {
            const std::string line = dialogue[answered++].answer + "\n";
            if (write(terminal, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
                break;
            }
            seenUpTo = at + prompt.size();
        }
    }
    kill(pid, SIGKILL);  // no effect once it has ended
    int status = 0;
    waitpid(pid, &status, 0);
    close(terminal);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.killed = !WIFEXITED(status);
    return result;
}

}  // namespace plitvane::test
