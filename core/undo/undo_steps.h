#pragma once

#include <cstddef>
#include <vector>

#include "core/undo/run_undo.h"

// The engine's own: how an undo's items reach the journal of their run, shared by the undo's
// planning (run_undo.cpp) and its carrying out (undo_carry_out.cpp).

namespace plitvane {

/// The step of the run that `item` is about.
inline const JournalStep& stepOf(const Journal& journal, const UndoItem& item) {
    return journal.steps[static_cast<std::size_t>(item.seq)];
}
inline const JournalStep& stepOf(const UndoPlan& plan, const UndoItem& item) {
    return stepOf(plan.journal, item);
}

/// The file that `step` replaced, as the journal tells where it was kept; only for a step that
/// kept one (`step.trashed` >= 0).
inline const TrashedFile& trashedOf(const Journal& journal, const JournalStep& step) {
    return journal.trashed[static_cast<std::size_t>(step.trashed)];
}

/// The file that `item` found at its new name, kept in the journal or in `foundFiles`; none
/// where it found none.
inline const FileIdentity* foundIn(const Journal& journal,
                                   const std::vector<FileIdentity>& foundFiles,
                                   const UndoItem& item) {
    switch (item.foundAt) {
        case UndoItem::kNotFound:
            return nullptr;
        case UndoItem::kFoundAsBefore:
            return &stepOf(journal, item).before;
        case UndoItem::kFoundAsMade:
            return journal.made(stepOf(journal, item));
        default:
            return &foundFiles[static_cast<std::size_t>(item.foundAt)];
    }
}

}  // namespace plitvane
