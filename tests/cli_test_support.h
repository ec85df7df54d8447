#pragma once

#include <string>
#include <vector>

namespace plitvane::test {

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

/// Runs plitvane-cli with the arguments (bytes, passed as they are) and the given standard
/// input; standard input, output and error are files, never a terminal.
CliResult runCli(const std::vector<std::string>& args, const std::string& input = {});

}  // namespace plitvane::test
