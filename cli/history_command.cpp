#include "cli/history_command.h"

#include <cstdio>
#include <string>

#include "cli/console_language.h"
#include "cli/output.h"
#include "cli/usage.h"
#include "core/run/batch_texts.h"
#include "core/undo/run_history.h"
#include "names/name_escape.h"
#include "platform/system.h"

namespace plitvane::cli {

namespace {

// ID START METHOD FOLDER TARGET DONE STATE, and with `withActions` ACTIONS: what shaped the
// names, as the journal keeps it ("translit scheme=icao style=name,numbers").
void printRun(const KeptRun& run, bool withActions) {
    const JournalHeader& header = run.header;
    std::string line = header.id + '\t' + header.start + '\t' + header.method + '\t' +
                       shownName(header.folder) + '\t' + shownName(header.target) + '\t' +
                       std::to_string(run.done) + '\t' + std::string(runStateName(run.state));
    if (withActions) {
        line += '\t' + header.actions;
    }
    printLine(line);
}

}  // namespace

int runHistoryCommand(std::span<const std::string_view> args) {
    bool withActions = false;
    for (const std::string_view arg : args) {
        if (arg == "-h" || arg == "--help") {
            printUsage(stdout);
            return 0;
        }
        if (arg == "-l" || arg == "--long") {
            withActions = true;
            continue;
        }
        return usageError(fillIn(tr("history takes only -l (--long): %1"), {arg}));
    }
    const std::unique_ptr<JournalStore> store = makeJournalStore();
    JournalStore& journals = *store;
    const std::unique_ptr<FileFunctions> files = makeFileLayer();
    const Result<std::vector<KeptRun>> runs = keptRuns(journals, files.get());
    if (!runs) {
        printError(journals.folder(), runs.error());
        return kExitFailures;
    }
    for (const KeptRun& run : *runs) {
        printRun(run, withActions);
    }
    return 0;
}

}  // namespace plitvane::cli
