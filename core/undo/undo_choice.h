#pragma once

#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "core/file_functions.h"
#include "core/undo/journal_store.h"
#include "core/undo/run_undo.h"

namespace plitvane {

/// A run chosen to be undone, planned, with its journal held so that no run or other undo goes
/// at it meanwhile.
struct ChosenRun {
    UndoPlan plan;
    std::unique_ptr<JournalSink> journal;
};

/// Why no run was chosen.
enum class UndoRefusal {
    None,
    NothingToUndo,      // every kept run is undone already, or did nothing
    StillGoing,         // the run (`id`) is going, or another undo holds it
    NoSuchRun,          // the asked-for run (`id`) cannot be read: `error`
    FolderUnavailable,  // a folder of the run (`where`) cannot be opened: `error`
};

struct UndoChoice {
    std::optional<ChosenRun> run;
    UndoRefusal refusal = UndoRefusal::None;
    std::string id;  // the run refused
    std::string where;
    std::error_code error;
    std::error_code listError;  // the journals' folder could not be listed (NothingToUndo)
};

/// Chooses the run to undo and plans it: the run `id`, or else the newest run with something
/// left to undo, passing over journals that cannot be read. A run that did nothing, or whose
/// steps need nothing now (one interrupted before it did anything), leaves nothing to undo and
/// hides no earlier run; unless `dryRun`, it is marked undone on the way.
UndoChoice chooseRunToUndo(JournalStore& journals, FileFunctions& files,
                           const std::optional<std::string>& id, bool dryRun);

}  // namespace plitvane
