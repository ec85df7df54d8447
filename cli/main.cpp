#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/console_language.h"
#include "cli/history_command.h"
#include "cli/output.h"
#include "cli/run_command.h"
#include "cli/translit_command.h"
#include "cli/undo_command.h"
#include "cli/usage.h"
#include "core/run/batch_texts.h"
#include "platform/console.h"
#include "platform/folder_paths.h"

using namespace plitvane::cli;
using plitvane::errorText;
using plitvane::fillIn;

namespace {

int runCommand(std::span<const std::string_view> args) {
    if (args.empty()) {
        return usageError(tr("no command given"));
    }
    const std::string_view command = args.front();
    const std::span<const std::string_view> rest = args.subspan(1);
    // "/?" is how Windows programs are asked for help.
    const bool help =
        command == "--help" || command == "-h" ||
        (command == "/?" && plitvane::systemPathStyle() == plitvane::PathStyle::Windows);
    const bool version = command == "--version" || command == "-V";
    if ((help || version) && !rest.empty()) {
        return usageError(fillIn(tr("%1 takes no arguments: %2"), {command, rest.front()}));
    }
    if (help) {
        printUsage(stdout);
        return 0;
    }
    if (version) {
        printVersion(stdout);
        return 0;
    }
    if (command == "translit") {
        return runTranslitCommand(rest);
    }
    if (command == "schemes") {
        return runSchemesCommand(rest);
    }
    if (command == "run") {
        return runRunCommand(rest);
    }
    if (command == "history") {
        return runHistoryCommand(rest);
    }
    if (command == "undo") {
        return runUndoCommand(rest);
    }
    if (command.starts_with("-")) {
        return usageError(fillIn(tr("unknown option %1"), {command}));
    }
    return usageError(fillIn(tr("unknown command %1"), {command}));
}

}  // namespace

int main(int argc, char** argv) {
    plitvane::prepareStandardStreams();
    const std::vector<std::string> given = plitvane::commandArguments(argc, argv);
    const std::vector<std::string_view> args(given.begin(), given.end());
    const int code = runCommand(args);
    // Output that did not reach its place (a full disk, /dev/full, a closed pipe) is a failure
    // of every command; a stop by a signal keeps its own status.
    if (const std::error_code lost = plitvane::finishStandardOutput()) {
        printErrorLine("plitvane-cli: " +
                       fillIn(tr("standard output: %1"), {errorText(consoleCatalogue(), lost)}));
        return code >= 128 ? code : kExitFailures;
    }
    return code;
}
