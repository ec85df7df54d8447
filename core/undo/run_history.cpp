#include "core/undo/run_history.h"

#include "core/undo/journal_recovery.h"

namespace plitvane {

namespace {

// Where no process holds the journal: one that another holds goes on, and tells its own end.
void recoverIfLeftMidway(JournalStore& journals, FileFunctions& files, const std::string& id,
                         Journal& journal) {
    if (!endedMidway(journal)) {
        return;
    }
    Result<std::unique_ptr<JournalSink>> held = journals.reopen(id);
    if (!held) {
        return;
    }
    // Read again under the lock: the last lines may have come meanwhile.
    Result<Journal> current = journals.read(id);
    if (current) {
        journal = std::move(*current);
        recoverJournal(journal, **held, files);
    }
}

}  // namespace

Result<std::vector<KeptRun>> keptRuns(JournalStore& journals, FileFunctions* files) {
    const Result<std::vector<std::string>> ids = journals.ids();
    if (!ids) {
        return ids.error();
    }
    std::vector<KeptRun> runs;
    for (const std::string& id : *ids) {
        Result<Journal> journal = journals.read(id);
        if (!journal) {
            continue;
        }
        if (files != nullptr) {
            recoverIfLeftMidway(journals, *files, id, *journal);
        }
        runs.push_back({.id = id,
                        .header = std::move(journal->header),
                        .state = journals.inUse(id) ? RunState::Running : runState(*journal),
                        .done = doneCount(*journal)});
    }
    return runs;
}

}  // namespace plitvane
