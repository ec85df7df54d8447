#pragma once

#include <cstddef>

#include "core/undo/run_undo.h"

// The engine's own: how an undo's items reach the journal of their run, shared by the undo's
// planning (run_undo.cpp) and its carrying out (undo_carry_out.cpp).

namespace plitvane {

/// The step of the run that `item` is about.
inline const JournalStep& stepOf(const UndoPlan& plan, const UndoItem& item) {
    return plan.journal.steps[static_cast<std::size_t>(item.seq)];
}

/// The file that `step` replaced, as the journal tells where it was kept; only for a step that
/// kept one (`step.trashed` >= 0).
inline const TrashedFile& trashedOf(const Journal& journal, const JournalStep& step) {
    return journal.trashed[static_cast<std::size_t>(step.trashed)];
}

}  // namespace plitvane
