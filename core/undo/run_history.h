#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/file_functions.h"
#include "core/result.h"
#include "core/undo/journal_store.h"
#include "core/undo/run_journal.h"

namespace plitvane {

/// One kept run as a history lists it.
struct KeptRun {
    std::string id;
    JournalHeader header;
    RunState state = RunState::Complete;  // Running where a run or an undo holds it now
    std::int64_t done = 0;                // listed files the run did
};

/// The kept runs, newest first; journals that cannot be read are left out. A journal that a
/// killed run or undo left, and that no process holds, is first brought up to what the folders
/// show, through `files` (none: as it was written). The command line's history and the window's
/// both list these.
Result<std::vector<KeptRun>> keptRuns(JournalStore& journals, FileFunctions* files);

}  // namespace plitvane
