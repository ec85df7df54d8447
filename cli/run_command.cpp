#include "cli/run_command.h"

#include <cstdio>
#include <optional>

#include "cli/console_language.h"
#include "cli/console_text.h"
#include "cli/console_window_port.h"
#include "cli/dry_run.h"
#include "cli/output.h"
#include "cli/run_options.h"
#include "cli/usage.h"
#include "core/plan/folder_listing.h"
#include "core/plan/list_order.h"
#include "core/run/batch_run.h"
#include "core/run/batch_texts.h"
#include "names/name_escape.h"
#include "platform/console.h"
#include "platform/interrupt_watch.h"
#include "platform/system.h"
#include "platform/terminal.h"

namespace plitvane::cli {

namespace {

// For a script (output to a pipe or a file): the counts, then every file not done with both
// names and the reason. For a person (a terminal): the files not done but those that a stop
// held back, which share one line, and the counts last, where they are seen.
void printSummary(const BatchReport& report) {
    const bool forAPerson = outputIsTerminal();
    if (report.staleTemporariesRemoved > 0) {
        printLine(staleTemporariesText(consoleCatalogue(), report.staleTemporariesRemoved));
    }
    if (const std::string replaced = replacedText(consoleCatalogue(), report); !replaced.empty()) {
        printLine(consoleText(replaced));
    }
    if (!forAPerson) {
        printLine(countsText(consoleCatalogue(), report));
    }
    for (const FileNote& note : report.notDone) {
        if (!forAPerson || note.outcome != FileOutcome::Stopped) {
            printLine(noteLine(consoleCatalogue(), note, shownName));
        }
    }
    if (forAPerson) {
        if (report.notBegun > 0) {
            printLine(notBegunText(consoleCatalogue(), report.notBegun));
        }
        printLine(countsText(consoleCatalogue(), report));
    }
    if (!report.journalId.empty() && report.done > 0) {
        printLine(tr(kConsoleUndoHint));
    }
}

// The checks that come before anything else, as a run makes them.
bool choicesComplete(const RunOptions& options) {
    const auto missing = missingChoice(options.mode, options.nameOptions());
    if (missing) {
        printErrorLine("plitvane-cli: " + consoleText(tr(missing->text)));
    }
    return !missing;
}

int exitCodeOf(const BatchReport& report, const ConsoleWindowPort& port) {
    switch (report.ending) {
        case RunEnding::NoMethod:
        case RunEnding::NoAction:
        case RunEnding::FolderUnavailable:
        case RunEnding::FolderUnrecordable:
            return kExitUsage;
        case RunEnding::JournalUnavailable:
            printErrorLine("plitvane-cli: " +
                           consoleText(journalUnavailableText(
                               consoleCatalogue(), report.unavailableFolder, report.folderError)));
            return kExitUsage;
        case RunEnding::StoppedWhilePlanning:
            printLine(tr(kStoppedWhilePlanningText));
            return kExitFailures;
        case RunEnding::NotConfirmed:
            if (port.refusedWithoutTerminal()) {
                printErrorLine(
                    "plitvane-cli: " +
                    std::string(tr("no terminal to ask whether to start; nothing was done "
                                   "(--yes starts without asking)")));
            }
            return kExitUsage;
        case RunEnding::Completed:
            printSummary(report);
            if (report.journalError) {
                printErrorLine("plitvane-cli: " +
                               consoleText(journalUnfinishedText(consoleCatalogue(), report)));
                return kExitFailures;
            }
            return report.failed == 0 ? 0 : kExitFailures;
    }
    return kExitFailures;
}

// Prints the plan that a run would carry out, from the same planning as the run.
int dryRun(const RunOptions& options, const std::vector<std::string>& names,
           const TargetFolder& others) {
    if (!choicesComplete(options)) {
        return kExitUsage;
    }
    const std::unique_ptr<FileFunctions> files = makeFileLayer();
    const std::vector<std::string_view> listed(names.begin(), names.end());
    const FolderPlan result =
        planFromFolders(*files, options.folder, options.destination.value_or(options.folder),
                        {.listed = listed,
                         .options = options.nameOptions(),
                         .transfer = transferFor(options.mode),
                         .collisions = options.collisions},
                        &others);
    if (result.error) {
        printError(result.unavailableFolder, result.error);
        return kExitUsage;
    }
    printPlan(stdout, result.plan, listed, options.nullSeparated);
    return result.plan.hasFailure() ? kExitFailures : 0;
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
    if (options->version) {
        printVersion(stdout);
        return 0;
    }
    // A run watches for a stop from the start: a signal while its folder is read and its plan
    // made ends it there. A dry run ends by a signal as filters do.
    std::optional<InterruptWatch> interrupts;
    if (!options->dryRun) {
        // A closed output must not kill a run halfway: its writes fail, and the exit says so.
        keepGoingWhenOutputCloses();
        interrupts.emplace();
    }
    const std::unique_ptr<NameCollation> collation =
        makeNameCollation(collationLocaleFromEnvironment());
    KeysWhileReading keysWhileReading(*collation);
    Result<FolderContents> contents = readFolderContents(options->folder, &keysWhileReading);
    if (!contents) {
        printError(options->folder, contents.error());
        return kExitUsage;
    }
    // The keys go once the list is sorted, before the run.
    FolderListing listing = [&] {
        const SortKeysAhead keys = keysWhileReading.finish();
        return listFolder(std::move(*contents), options->filter, *collation, &keys);
    }();
    const std::vector<std::string> undated = orderListed(
        listing.names, options->numberingChoice, [&](const std::string& name, bool withTaken) {
            return listedFileFacts(options->folder, name, withTaken);
        });
    if (!undated.empty()) {
        printErrorLine("plitvane-cli: " +
                       fillIn(trPlural("%1 file has no date taken: it is ordered by its "
                                       "time of change",
                                       "%1 files have no date taken: they are ordered by "
                                       "their time of change",
                                       static_cast<std::int64_t>(undated.size())),
                              {groupedNumber(static_cast<std::int64_t>(undated.size()))}));
    }
    // The folder's entries besides the listed files, for the plan.
    const TargetFolder& others = listing.others;
    int code = 0;
    if (options->dryRun) {
        code = dryRun(*options, listing.names, others);
    } else {
        Terminal terminal(&*interrupts);
        ConsoleWindowPort port(*options, std::move(listing.names), terminal);
        const std::unique_ptr<FileFunctions> files = makeFileLayer();
        const std::unique_ptr<JournalStore> journals = makeJournalStore();
        const BatchReport report = BatchRun(port, *files,
                                            {.collisions = options->collisions,
                                             .sourceEntries = &others,
                                             .journals = journals.get(),
                                             .undoHint = kConsoleUndoHint,
                                             .catalogue = consoleCatalogue(),
                                             .stop = &interrupts->stopRequested()});
        code = exitCodeOf(report, port);
        if (interrupts->exitStatus() != 0) {
            // Stopped by a signal: the report is out, and the status says which.
            code = interrupts->exitStatus();
        }
    }
    return code;
}

}  // namespace plitvane::cli
