#include "core/undo/journal_recovery.h"

#include "core/undo/run_undo.h"

namespace plitvane {

namespace {

// Whether a step whose result was never told happened, as its undo item finds the folders:
// the file it moved or made stands at its new name. A move whose copy stands beside its
// source, never removed, is not done: its undo removes the copy.
bool stepHappened(const JournalStep& step, UndoAction found) {
    if (step.op == JournalOp::Copy) {
        return found == UndoAction::RemoveCopy || found == UndoAction::Changed;
    }
    return found == UndoAction::MoveBack || found == UndoAction::NameTaken ||
           found == UndoAction::SameFile;
}

// The items of one step: its file's and the replaced file's, either of which may be missing.
struct StepItems {
    const UndoItem* file = nullptr;
    const UndoItem* replaced = nullptr;
};

bool nothingLeft(const UndoItem* item) {
    return item == nullptr || item->action == UndoAction::Nothing;
}

}  // namespace

std::error_code recoverJournal(Journal& journal, JournalSink& sink, FileFunctions& files) {
    if (!endedMidway(journal)) {
        return {};
    }
    const UndoPlan plan = planUndo(journal, files);
    if (plan.error) {
        return plan.error;
    }
    std::string& lines = sink.lines();
    const std::vector<UndoItem>& items = plan.items;
    for (std::size_t at = 0; at < items.size();) {
        const std::int64_t seq = items[at].seq;
        StepItems step;
        for (; at < items.size() && items[at].seq == seq; ++at) {
            (items[at].replaced ? step.replaced : step.file) = &items[at];
        }
        JournalStep& journalled = journal.steps[static_cast<std::size_t>(seq)];
        if (step.replaced != nullptr && step.replaced->dropsNote) {
            files.dropTrashReservation(
                journal.trashed[static_cast<std::size_t>(journalled.trashed)]);
        }
        if (journalled.result == StepResult::Unknown && step.file != nullptr) {
            if (stepHappened(journalled, step.file->action)) {
                appendDoneLine(lines, seq);
                journalled.result = StepResult::Done;
            } else if (step.file->action == UndoAction::Nothing) {
                appendFailedLine(lines, seq, {});
                journalled.result = StepResult::Failed;
            }
        } else if (journal.undoOpen && journalled.result != StepResult::Unknown &&
                   nothingLeft(step.file)) {
            // Its file is back; the file it replaced may be back too.
            if (nothingLeft(step.replaced)) {
                appendUndoneLine(lines, seq);
                journalled.undone = true;
            } else if (!journalled.fileBack && step.file != nullptr) {
                appendFileBackLine(lines, seq);
                journalled.fileBack = true;
            }
        }
    }
    if (journal.ending == JournalEnding::None) {
        appendEndLine(lines, true);
        journal.ending = JournalEnding::Stopped;
    }
    if (journal.undoOpen) {
        appendUndoLine(lines, false);
        journal.undoOpen = false;
    }
    return sink.secure();
}

}  // namespace plitvane
