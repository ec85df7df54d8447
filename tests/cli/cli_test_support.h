#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace plitvane::test {

struct CliResult {
    int exitCode = -1;
    bool killed = false;  // ended by a signal instead of exiting
    std::string out;
    std::string err;
};

/// Runs plitvane-cli with the arguments (bytes, passed as they are) and the given standard
/// input; standard input, output and error are files, never a terminal. `meanwhile` runs
/// with the program's process id once it has started.
CliResult runCli(const std::vector<std::string>& args, const std::string& input = {},
                 const std::function<void(pid_t)>& meanwhile = {});

}  // namespace plitvane::test

namespace plitvane::test {

/// One exchange at the terminal: when the program's output shows `prompt`, `answer` is typed
/// and Enter pressed.
struct Exchange {
    std::string prompt;
    std::string answer;
};

/// Runs plitvane-cli on a pseudo-terminal, as a person at a terminal would, answering its
/// questions in order. The result's `out` holds everything the terminal showed. `meanwhile`
/// runs with the program's process id once it has started, before any answer.
CliResult runCliOnTerminal(const std::vector<std::string>& args,
                           const std::vector<Exchange>& dialogue,
                           const std::function<void(pid_t)>& meanwhile = {});

}  // namespace plitvane::test
