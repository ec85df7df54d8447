#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_functions.h"
#include "core/messages/message_catalogue.h"
#include "core/plan/plan_from_folders.h"
#include "core/plan/run_plan.h"
#include "core/run/batch_report.h"
#include "core/run/window_port.h"
#include "core/undo/journal_store.h"
#include "names/compose_new_name.h"

namespace plitvane {

/// What a front end may add to a run.
struct RunSettings {
    CollisionRule collisions = CollisionRule::Report;
    /// The source folder's entries besides the listed files, as its listing read them: a run
    /// whose target is its source folder plans from them instead of reading it again.
    const TargetFolder* sourceEntries = nullptr;
    /// Where the run keeps its journal, so that it can be undone; none without.
    JournalStore* journals = nullptr;
    /// How the front end undoes a run, added to the completion message of a run with a journal.
    std::string_view undoHint = {};
    /// The language of the run's texts: the front end's; English where it gives none.
    MessageCatalogue catalogue = {};
    /// Set from elsewhere (a signal, the window) to stop the run after the current file; a
    /// long copy gives up at once and leaves the file as it was.
    const std::atomic<bool>* stop = nullptr;
    /// Told on the run's thread once the run is planned, before it asks to start: a front end
    /// that reads the folder again at the end may get ready for the new names meanwhile. The
    /// plan does not change after; the front end may keep it as long as it needs.
    std::function<void(std::shared_ptr<const RunPlan> plan)> planned = {};
};

/// One run over every name that the window's file list shows: checks the choices, plans the
/// whole run, asks to start, carries the plan out (asking before replacing a file that is not
/// part of the run), reports the end, and has the list read again when the results stay in the
/// source folder. The start button is disabled throughout and given back on every way out.
BatchReport BatchRun(WindowPort& port, FileFunctions& files, RunSettings settings = {});

/// The check that comes before anything else in a run: NoMethod or NoAction with the message
/// that says so when a choice is missing; nothing when the choices are complete.
struct MissingChoice {
    RunEnding ending;
    std::string_view text;
};
std::optional<MissingChoice> missingChoice(ActionMode mode, NameOptions options);

/// The outcome that a state which the plan settles for good gives a file (Done for Ok and
/// Exists, which only the run itself settles).
FileOutcome plannedOutcome(PlanState state);

/// The system's reason that the plan gives a file of this state, where it gives one.
std::error_code plannedError(const RunPlan& plan, PlanState state);

/// How a method moves files to their new names.
Transfer transferFor(ActionMode mode);

/// What a run of this transfer is called, as its plan places the results.
RunKind runKind(Transfer transfer, const RunPlan& plan);

}  // namespace plitvane
