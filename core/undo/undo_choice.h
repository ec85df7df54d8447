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
    NothingToUndo,      // every kept run is undone already
    NoChangesLeft,      // the run (`id`, planned as `plan`) left nothing to undo: it did
                        // nothing, or its files are back already
    StillGoing,         // the run (`id`) is going (`undoing`: an undo of it goes)
    NoSuchRun,          // the asked-for run (`id`) cannot be read: `error`
    FolderUnavailable,  // a folder of the run (`where`) cannot be opened: `error`
    Stopped,            // asked to stop while the run (`id`) was planned: nothing was done
};

struct UndoChoice {
    std::optional<ChosenRun> run;
    UndoRefusal refusal = UndoRefusal::None;
    std::string id;                     // the run refused
    std::optional<UndoPlan> plan = {};  // NoChangesLeft: the run's plan, with nothing to do
    bool undoing = false;               // StillGoing: an undo holds it, not its run
    std::string where;
    std::error_code error;
    std::error_code listError;  // the journals' folder could not be listed (NothingToUndo)
};

/// Chooses the run to undo and plans it: the run `id`, or else the newest run not undone yet,
/// passing over journals that cannot be read. A journal that a killed run or undo left is
/// first brought up to what the folders show. A run that left nothing to undo is refused as
/// such (NoChangesLeft) and, unless `dryRun`, marked undone, so that it stands in the way of
/// the earlier runs only once; one that an undo reversed as far as it could is passed over.
/// `watch` may stop the planning, and is told how far it is.
UndoChoice chooseRunToUndo(JournalStore& journals, FileFunctions& files,
                           const std::optional<std::string>& id, bool dryRun,
                           const PlanningWatch& watch = {});

}  // namespace plitvane
