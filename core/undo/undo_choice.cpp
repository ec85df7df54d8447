#include "core/undo/undo_choice.h"

#include <vector>

#include "core/undo/journal_recovery.h"

namespace plitvane {

namespace {

UndoChoice refused(UndoRefusal refusal, std::string id, std::error_code error = {},
                   std::string where = {}) {
    UndoChoice choice;
    choice.refusal = refusal;
    choice.id = std::move(id);
    choice.error = error;
    choice.where = std::move(where);
    return choice;
}

// Whether an undo has dealt with the run already: every step that changed something reversed,
// and an undo told so (a run that changed nothing is undone only once an undo has said so).
bool undoneAlready(const Journal& journal) {
    return fullyUndone(journal) && (journal.undos > 0 || anyUndone(journal));
}

// A run that another process holds: its own, or an undo's.
UndoChoice stillGoing(JournalStore& journals, const std::string& id) {
    UndoChoice choice = refused(UndoRefusal::StillGoing, id);
    const Result<Journal> journal = journals.read(id);
    choice.undoing = journal && journal->ending != JournalEnding::None && journal->undoOpen;
    return choice;
}

}  // namespace

UndoChoice chooseRunToUndo(JournalStore& journals, FileFunctions& files,
                           const std::optional<std::string>& id, bool dryRun,
                           const PlanningWatch& watch) {
    Result<std::vector<std::string>> ids =
        id ? Result<std::vector<std::string>>({*id}) : journals.ids();
    for (const std::string& each : ids.valueOr({})) {
        Result<std::unique_ptr<JournalSink>> held = journals.reopen(each);
        if (held.error() == std::errc::device_or_resource_busy) {
            return stillGoing(journals, each);
        }
        Result<Journal> journal = held ? journals.read(each) : Result<Journal>(held.error());
        if (!journal && !id) {
            continue;
        }
        if (!journal) {
            return refused(UndoRefusal::NoSuchRun, each, journal.error());
        }
        // Where a killed run or undo left it, what it did last is told by the folders; where
        // they cannot tell, the plan sees the same folders and says so.
        recoverJournal(*journal, **held, files);
        if (undoneAlready(*journal)) {
            continue;
        }
        const bool undoneBefore = anyUndone(*journal);
        ChosenRun chosen{.plan = planUndo(std::move(*journal), files, watch),
                         .journal = std::move(*held)};
        if (chosen.plan.stopped) {
            return refused(UndoRefusal::Stopped, each);
        }
        if (chosen.plan.error) {
            return refused(UndoRefusal::FolderUnavailable, each, chosen.plan.error,
                           chosen.plan.unavailableFolder);
        }
        if (hasWork(chosen.plan)) {
            UndoChoice choice;
            choice.run = std::move(chosen);
            return choice;
        }
        if (!dryRun) {
            carryOutUndo(chosen.plan, files, chosen.journal.get());
        }
        if (!undoneBefore) {
            UndoChoice nothing = refused(UndoRefusal::NoChangesLeft, each);
            nothing.plan = std::move(chosen.plan);
            return nothing;
        }
    }
    UndoChoice nothing = refused(UndoRefusal::NothingToUndo, {});
    nothing.listError = ids.error();
    return nothing;
}

}  // namespace plitvane
