#include "core/undo/undo_choice.h"

#include <vector>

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

}  // namespace

UndoChoice chooseRunToUndo(JournalStore& journals, FileFunctions& files,
                           const std::optional<std::string>& id, bool dryRun) {
    Result<std::vector<std::string>> ids =
        id ? Result<std::vector<std::string>>({*id}) : journals.ids();
    for (const std::string& each : ids.valueOr({})) {
        Result<std::unique_ptr<JournalSink>> held = journals.reopen(each);
        if (held.error() == std::errc::device_or_resource_busy) {
            return refused(UndoRefusal::StillGoing, each);
        }
        Result<Journal> journal = held ? journals.read(each) : Result<Journal>(held.error());
        if (!journal && !id) {
            continue;
        }
        if (!journal) {
            return refused(UndoRefusal::NoSuchRun, each, journal.error());
        }
        if (fullyUndone(*journal)) {
            continue;
        }
        ChosenRun chosen{.plan = planUndo(std::move(*journal), files), .journal = std::move(*held)};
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
    }
    UndoChoice nothing = refused(UndoRefusal::NothingToUndo, {});
    nothing.listError = ids.error();
    return nothing;
}

}  // namespace plitvane
