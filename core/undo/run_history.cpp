#include "core/undo/run_history.h"

namespace plitvane {

Result<std::vector<KeptRun>> keptRuns(JournalStore& journals) {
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
        runs.push_back({.id = id,
                        .header = std::move(journal->header),
                        .state = journals.inUse(id) ? RunState::Running : runState(*journal),
                        .done = doneCount(*journal)});
    }
    return runs;
}

}  // namespace plitvane
