#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/run_command.h"
#include "cli/translit_command.h"
#include "cli/usage.h"

using namespace plitvane::cli;

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) {
        return usageError("no command given");
    }
    const std::string_view command = args.front();
    const std::span<const std::string_view> rest(args.begin() + 1, args.end());
    if (command == "--help" || command == "-h") {
        printUsage(stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (command == "--version" || command == "-V") {
        printVersion(stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (command == "translit") {
        return runTranslitCommand(rest);
    }
    if (command == "run") {
        return runRunCommand(rest);
    }
    if (command.starts_with("-")) {
        return usageError("unknown option", std::string(command).c_str());
    }
    return usageError("unknown command", std::string(command).c_str());
}
