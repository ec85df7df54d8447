#include "core/undo/run_undo.h"

#include <vector>

#include "core/undo/undo_steps.h"

// Carrying an undo plan out, step by step, with the journal told as it goes; the plan itself
// is made in run_undo.cpp.

namespace plitvane {

namespace {

std::error_code settleErrorFor(const std::vector<UnsettledMove>& failed, std::string_view name) {
    for (const UnsettledMove& move : failed) {
        if (move.listed == name) {
            return move.error;
        }
    }
    return {};
}

UndoAction failureOf(UndoAction action, std::error_code error) {
    if (error == std::errc::file_exists) {
        return UndoAction::NameTaken;
    }
    if (error == FileError::NotTheSameFile || error == FileError::ChangedWhileCopied) {
        return action == UndoAction::Restore ? UndoAction::TrashGone : UndoAction::Changed;
    }
    if (error == std::errc::no_such_file_or_directory && action == UndoAction::Restore) {
        return UndoAction::TrashGone;
    }
    return action;
}

// How far a step was reversed: its file, and the file it replaced.
struct StepProgress {
    std::int64_t seq = 0;
    bool fileBack = true;
    bool replacedBack = true;
};

// How many steps the items are about: a step's items stand in a row.
std::int64_t stepCount(const std::vector<UndoItem>& items) {
    std::int64_t count = 0;
    for (std::size_t at = 0; at < items.size(); ++at) {
        count += at == 0 || items[at].seq != items[at - 1].seq ? 1 : 0;
    }
    return count;
}

// The undo's own progress: each step's items in a row, the step marked in the journal once
// they are done: reversed in full, or its file back but not the file it replaced.
class Undo {
  public:
    Undo(const UndoPlan& plan, FileFunctions& files, JournalSink* journal,
         const std::atomic<bool>* stop, const UndoProgress& progress)
        : m_plan(plan), m_files(files), m_journal(journal), m_stop(stop), m_progress(progress) {}

    UndoReport perform();

  private:
    Transferred carryOut(const UndoItem& item);
    void noteFailure(const UndoItem& item, UndoAction action, std::error_code error);
    void finishStep(const StepProgress& step);
    bool stopRequested() const { return m_stop != nullptr && m_stop->load(); }
    void settle();

    const UndoPlan& m_plan;
    FileFunctions& m_files;
    JournalSink* m_journal;
    const std::atomic<bool>* m_stop;
    const UndoProgress& m_progress;
    UndoReport m_report;
    // Moves back across file systems, whose sources (the files at the new names) wait for the
    // next flush, and the steps that wait with them to be marked: only those, so that what is
    // held stays as short as a flush's group.
    std::vector<const UndoItem*> m_unsettled;
    std::vector<StepProgress> m_waitingSteps;
};

UndoReport Undo::perform() {
    m_files.watchStop(m_stop);
    if (m_journal != nullptr) {
        // Whatever happens from here on, a later reader knows to look at the folders.
        appendUndoLine(m_journal->lines(), true);
        if (const std::error_code error = m_journal->secure()) {
            m_report.journalError = error;
            return std::move(m_report);
        }
    }
    const std::vector<UndoItem>& items = m_plan.items;
    const std::int64_t steps = stepCount(items);
    std::int64_t stepsThrough = 0;
    for (std::size_t at = 0; at < items.size();) {
        if (stopRequested()) {
            m_report.stopped = true;
            break;
        }
        StepProgress step{.seq = items[at].seq};
        bool waits = false;
        for (; at < items.size() && items[at].seq == step.seq; ++at) {
            const UndoItem& item = items[at];
            if (item.action == UndoAction::Restore || item.afterEarlier) {
                settle();  // the name is free only once a move back has removed what stood there
            }
            const Transferred carried = carryOut(item);
            const std::error_code error = carried.error;
            bool& back = item.replaced ? step.replacedBack : step.fileBack;
            if (error && error == std::errc::operation_canceled) {
                m_report.stopped = true;
                back = false;
            } else if (isUndoFailure(item.action) || error) {
                noteFailure(item, failureOf(item.action, error), error);
                back = false;
            } else if (item.action != UndoAction::Nothing) {
                ++(item.replaced ? m_report.restored : m_report.reversed);
                if (item.action == UndoAction::MoveBack && carried.sourceWaits) {
                    m_unsettled.push_back(&item);
                    waits = true;
                }
            }
        }
        if (waits) {
            m_waitingSteps.push_back(step);
        } else {
            finishStep(step);
        }
        if (m_files.settleDue()) {
            settle();
        }
        if (m_progress) {
            m_progress(++stepsThrough, steps);
        }
    }
    settle();
    if (m_journal != nullptr) {
        appendUndoLine(m_journal->lines(), false);
        m_report.journalError = m_journal->secure();
    }
    return std::move(m_report);
}

Transferred Undo::carryOut(const UndoItem& item) {
    const JournalStep& step = stepOf(m_plan, item);
    const std::string to(m_plan.journal.to(step));
    switch (item.action) {
        case UndoAction::MoveBack: {
            const std::string from(m_plan.journal.from(step));
            if (item.oneFile) {
                return m_files.replace(Transfer::Move, to, from);
            }
            return m_files.transfer(Transfer::Move, to, from);
        }
        case UndoAction::RemoveCopy:
            return {.error = m_files.removeIfSame(to, *foundFile(m_plan, item))};
        case UndoAction::Restore:
            return {.error = m_files.restoreFromTrash(trashedOf(m_plan.journal, step), to)};
        default:
            if (item.dropsNote) {
                m_files.dropTrashReservation(trashedOf(m_plan.journal, step));
            }
            return {};
    }
}

void Undo::noteFailure(const UndoItem& item, UndoAction action, std::error_code error) {
    m_report.failures.push_back(
        {std::string(undoFrom(m_plan, item)), std::string(undoTo(m_plan, item)), action, error});
}

void Undo::finishStep(const StepProgress& step) {
    if (m_journal == nullptr || !step.fileBack) {
        return;
    }
    if (step.replacedBack) {
        appendUndoneLine(m_journal->lines(), step.seq);
    } else {
        appendFileBackLine(m_journal->lines(), step.seq);
    }
    if (m_journal->full()) {
        m_journal->writeOut();
    }
}

// Moves back across file systems stand complete at their old names; once flushed, their
// copies at the new names go. One that cannot is undone again and fails.
void Undo::settle() {
    const std::vector<UnsettledMove> failed = m_files.settleMoves({});
    for (const UndoItem* item : m_unsettled) {
        if (const std::error_code error =
                settleErrorFor(failed, m_plan.journal.to(stepOf(m_plan, *item)))) {
            --m_report.reversed;
            noteFailure(*item, UndoAction::MoveBack, error);
            for (StepProgress& step : m_waitingSteps) {
                step.fileBack = step.fileBack && step.seq != item->seq;
            }
        }
    }
    m_unsettled.clear();
    for (const StepProgress& step : m_waitingSteps) {
        finishStep(step);
    }
    m_waitingSteps.clear();
}

}  // namespace

UndoReport carryOutUndo(const UndoPlan& plan, FileFunctions& files, JournalSink* journal,
                        const std::atomic<bool>* stop, const UndoProgress& progress) {
    return Undo(plan, files, journal, stop, progress).perform();
}

}  // namespace plitvane
