#include "cli/run_command.h"

#include <cstdio>

#include "batch/batch_run.h"
#include "batch/batch_texts.h"
#include "batch/file_functions_posix.h"
#include "batch/folder_listing.h"
#include "cli/console_window_port.h"
#include "cli/dry_run.h"
#include "cli/run_options.h"
#include "cli/terminal.h"
#include "cli/usage.h"

namespace plitvane::cli {

namespace {

constexpr int kExitFailures = 1;

void printSummary(const BatchReport& report) {
    std::printf("Готово: %lld, пропущено: %lld, ошибок: %zu\n", static_cast<long long>(report.done),
                static_cast<long long>(report.passedOver), report.failures.size());
    for (const FileFailure& failure : report.failures) {
        std::fwrite(failure.listedName.data(), 1, failure.listedName.size(), stdout);
        std::printf(": %s\n", systemErrorText(failure.error).c_str());
    }
}

// The checks that come before anything else, as a run makes them.
bool choicesComplete(const RunOptions& options) {
    const auto missing = missingChoice(
        options.mode, {.numbering = options.numbers, .transliteration = options.translit});
    if (missing) {
        std::fprintf(stderr, "%s\n", std::string(missing->text).c_str());
    }
    return !missing;
}

int exitCodeOf(const BatchReport& report, const ConsoleWindowPort& port) {
    switch (report.ending) {
        case RunEnding::NoMethod:
        case RunEnding::NoAction:
            return kExitUsage;
        case RunEnding::NotConfirmed:
            if (port.refusedWithoutTerminal()) {
                std::fputs(
                    "plitvane-cli: no terminal to ask whether to start; nothing was done "
                    "(--yes starts without asking)\n",
                    stderr);
            }
            return kExitUsage;
        case RunEnding::Completed:
            printSummary(report);
            return report.failures.empty() ? 0 : kExitFailures;
    }
    return kExitFailures;
}

}  // namespace

int runRunCommand(std::span<const std::string_view> args) {
    std::string error;
    const std::optional<RunOptions> options = parseRunOptions(args, error);
    if (!options) {
        return usageError(error.c_str());
    }
    if (options->help) {
        printUsage(stdout);
        return 0;
    }
    const NameCollation collation(NameCollation::environmentLocale());
    FolderListing listing = ListFolder(options->folder, options->filter, collation);
    if (listing.error != 0) {
        std::fprintf(stderr, "plitvane-cli: %s: %s\n", options->folder.c_str(),
                     systemErrorText(listing.error).c_str());
        return kExitFailures;
    }
    PosixFileFunctions files;
    if (options->dryRun) {
        if (!choicesComplete(*options)) {
            return kExitUsage;
        }
        printDryRun(*options, listing.names, files);
        return std::fflush(stdout) == 0 ? 0 : kExitFailures;
    }
    Terminal terminal;
    ConsoleWindowPort port(*options, std::move(listing.names), terminal);
    const BatchReport report = BatchRun(port, files);
    const int code = exitCodeOf(report, port);
    return std::fflush(stdout) == 0 ? code : kExitFailures;
}

}  // namespace plitvane::cli
