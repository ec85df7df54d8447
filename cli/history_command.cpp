#include "cli/history_command.h"

#include <cstdio>
#include <string>

#include "cli/output.h"
#include "cli/usage.h"
#include "core/run/batch_texts.h"
#include "names/name_escape.h"
#include "platform/system.h"

namespace plitvane::cli {

namespace {

// ID START METHOD FOLDER TARGET DONE STATE
void printRun(const Journal& journal, bool going) {
    const JournalHeader& header = journal.header;
    const RunState state = going ? RunState::Running : runState(journal);
    const std::string line = header.id + '\t' + header.start + '\t' + header.method + '\t' +
                             escapeName(header.folder) + '\t' + escapeName(header.target) + '\t' +
                             std::to_string(doneCount(journal)) + '\t' +
                             std::string(runStateName(state));
    printLine(line);
}

}  // namespace

int runHistoryCommand(std::span<const std::string_view> args) {
    for (const std::string_view arg : args) {
        if (arg == "-h" || arg == "--help") {
            printUsage(stdout);
            return 0;
        }
        return usageError("history takes no arguments", std::string(arg).c_str());
    }
    const std::unique_ptr<JournalStore> store = makeJournalStore();
    JournalStore& journals = *store;
    const Result<std::vector<std::string>> ids = journals.ids();
    if (!ids) {
        printError(journals.folder(), ids.error());
        return kExitFailures;
    }
    for (const std::string& id : *ids) {
        if (const Result<Journal> journal = journals.read(id)) {
            printRun(*journal, journals.inUse(id));
        }
    }
    return 0;
}

}  // namespace plitvane::cli
