#include "batch/run_undo.h"

#include <algorithm>
#include <cerrno>
#include <future>

namespace plitvane {

namespace {

// The file found under a name, if any.
std::optional<FileIdentity> lookUp(FileFunctions& files, FolderSide side, const std::string& name) {
    FileIdentity found;
    if (name.empty() || files.identify(side, name, found) != 0) {
        return std::nullopt;
    }
    return found;
}

// Whether the file under the new name is the one the step put there: the same inode after a
// rename, the same size and modification time after a move that copied.
bool isStepsFile(const JournalStep& step, const FileIdentity& found) {
    const bool known = step.before.inode != 0;
    return known && (found.sameInode(step.before) || found.sameStamp(step.before));
}

const JournalStep& stepOf(const UndoPlan& plan, const UndoItem& item) {
    return plan.journal.steps[static_cast<std::size_t>(item.seq)];
}

const TrashedFile& trashedOf(const Journal& journal, const JournalStep& step) {
    return journal.trashed[static_cast<std::size_t>(step.trashed)];
}

// A step that moved a file (Move, Park, Unpark): back from `to` in the target to `from`.
UndoItem decideMove(std::int64_t seq, const JournalStep& step, FileFunctions& files) {
    UndoItem item{.seq = seq, .action = UndoAction::Missing};
    // Undo's source is the run's target, and its target the run's folder.
    const auto atNew = lookUp(files, FolderSide::Source, step.to);
    const auto atOld = lookUp(files, FolderSide::Target, step.from);
    if (atNew && isStepsFile(step, *atNew)) {
        if (!atOld) {
            item.action = UndoAction::MoveBack;
        } else if (atOld->sameInode(*atNew)) {
            item.action = UndoAction::MoveBack;
            item.oneFile = true;
        } else {
            item.action = UndoAction::NameTaken;
        }
    } else if (atOld && step.before.inode != 0 && atOld->sameInode(step.before)) {
        item.action = UndoAction::Nothing;  // it never left, or is back already
    }
    return item;
}

UndoItem decideCopy(std::int64_t seq, const JournalStep& step, FileFunctions& files) {
    UndoItem item{.seq = seq, .action = UndoAction::Changed};
    const auto atNew = lookUp(files, FolderSide::Source, step.to);
    if (!atNew) {
        item.action = UndoAction::Nothing;  // never made, or removed already
    } else if (step.made && *atNew == *step.made) {
        item.action = UndoAction::RemoveCopy;
    }
    return item;
}

// The file that the step replaced, back from the trash once the step is reversed.
std::optional<UndoItem> decideReplaced(std::int64_t seq, const Journal& journal,
                                       const JournalStep& step, FileFunctions& files) {
    if (step.notRestorable) {
        return UndoItem{.seq = seq, .action = UndoAction::NotRestorable, .replaced = true};
    }
    if (step.trashed < 0) {
        return std::nullopt;
    }
    const bool inTrash =
        lookUp(files, FolderSide::Source, trashedOf(journal, step).file).has_value();
    return UndoItem{.seq = seq,
                    .action = inTrash ? UndoAction::Restore : UndoAction::TrashGone,
                    .replaced = true};
}

int settleErrorFor(const std::vector<UnsettledMove>& failed, const std::string& name) {
    for (const UnsettledMove& move : failed) {
        if (move.listed == name) {
            return move.error == 0 ? EIO : move.error;
        }
    }
    return 0;
}

UndoAction failureOf(UndoAction action, int error) {
    if (error == EEXIST) {
        return UndoAction::NameTaken;
    }
    if (error == kNotTheSameFile) {
        return UndoAction::Changed;
    }
    return action;
}

// The undo's own progress: each step's items in a row, the step marked reversed in the journal
// once all of them are.
class Undo {
  public:
    Undo(const UndoPlan& plan, FileFunctions& files, JournalSink* journal)
        : m_plan(plan), m_files(files), m_journal(journal) {}

    UndoReport perform();

  private:
    int carryOut(const UndoItem& item);
    void noteFailure(const UndoItem& item, UndoAction action, int error);
    void finishStep(std::int64_t seq, bool reversed);
    bool failedAtSettle(std::int64_t seq) const;
    void settle();

    const UndoPlan& m_plan;
    FileFunctions& m_files;
    JournalSink* m_journal;
    UndoReport m_report;
    // Moves back whose sources (the files at the new names) may wait for the next flush, the
    // steps that wait with them to be marked reversed, and the steps whose move then failed.
    std::vector<const UndoItem*> m_unsettled;
    std::vector<std::pair<std::int64_t, bool>> m_waitingSteps;
    std::vector<std::int64_t> m_failedAtSettle;
};

UndoReport Undo::perform() {
    const std::vector<UndoItem>& items = m_plan.items;
    for (std::size_t at = 0; at < items.size();) {
        const std::int64_t seq = items[at].seq;
        bool reversed = true;
        bool waits = false;
        for (; at < items.size() && items[at].seq == seq; ++at) {
            const UndoItem& item = items[at];
            if (item.action == UndoAction::Restore) {
                settle();  // the name is free only once a move back has removed what stood there
            }
            const int error = carryOut(item);
            if (isUndoFailure(item.action) || error != 0) {
                noteFailure(item, failureOf(item.action, error), error);
                reversed = false;
                continue;
            }
            if (item.action != UndoAction::Nothing) {
                ++m_report.reversed;
            }
            if (item.action == UndoAction::MoveBack) {
                m_unsettled.push_back(&item);
                waits = true;
            }
        }
        if (waits) {
            m_waitingSteps.emplace_back(seq, reversed);
        } else {
            finishStep(seq, reversed && !failedAtSettle(seq));
        }
        if (m_files.settleDue()) {
            settle();
        }
    }
    settle();
    if (m_journal != nullptr) {
        m_report.journalError = m_journal->secure();
    }
    return std::move(m_report);
}

int Undo::carryOut(const UndoItem& item) {
    const JournalStep& step = stepOf(m_plan, item);
    switch (item.action) {
        case UndoAction::MoveBack:
            if (item.oneFile) {
                return m_files.replace(Transfer::Move, step.to, step.from);
            }
            return m_files.transfer(Transfer::Move, step.to, step.from);
        case UndoAction::RemoveCopy:
            return m_files.removeIfSame(step.to, *step.made);
        case UndoAction::Restore:
            return m_files.restoreFromTrash(trashedOf(m_plan.journal, step), step.to);
        default:
            return 0;
    }
}

void Undo::noteFailure(const UndoItem& item, UndoAction action, int error) {
    m_report.failures.push_back({std::string(undoFrom(m_plan, item)),
                                 std::string(undoTo(m_plan, item)), action, error > 0 ? error : 0});
}

void Undo::finishStep(std::int64_t seq, bool reversed) {
    if (reversed && m_journal != nullptr) {
        appendUndoneLine(m_journal->lines(), seq);
        m_journal->writeOutIfFull();
    }
}

bool Undo::failedAtSettle(std::int64_t seq) const {
    return std::find(m_failedAtSettle.begin(), m_failedAtSettle.end(), seq) !=
           m_failedAtSettle.end();
}

// Moves back across file systems stand complete at their old names; once flushed, their
// copies at the new names go. One that cannot is undone again and fails.
void Undo::settle() {
    const std::vector<UnsettledMove> failed = m_files.settleMoves({});
    for (const UndoItem* item : m_unsettled) {
        if (const int error = settleErrorFor(failed, stepOf(m_plan, *item).to)) {
            --m_report.reversed;
            noteFailure(*item, UndoAction::MoveBack, error);
            m_failedAtSettle.push_back(item->seq);
        }
    }
    m_unsettled.clear();
    for (const auto& [seq, reversed] : m_waitingSteps) {
        finishStep(seq, reversed && !failedAtSettle(seq));
    }
    m_waitingSteps.clear();
}

}  // namespace

bool isUndoFailure(UndoAction action) {
    switch (action) {
        case UndoAction::MoveBack:
        case UndoAction::RemoveCopy:
        case UndoAction::Restore:
        case UndoAction::Nothing:
            return false;
        case UndoAction::Missing:
        case UndoAction::NameTaken:
        case UndoAction::Changed:
        case UndoAction::NotRestorable:
        case UndoAction::TrashGone:
            return true;
    }
    return true;
}

std::string_view undoActionName(UndoAction action) {
    switch (action) {
        case UndoAction::MoveBack:
            return "move-back";
        case UndoAction::RemoveCopy:
            return "remove";
        case UndoAction::Restore:
            return "restore";
        case UndoAction::Nothing:
            return "nothing";
        case UndoAction::Missing:
            return "missing";
        case UndoAction::NameTaken:
            return "taken";
        case UndoAction::Changed:
            return "changed";
        case UndoAction::NotRestorable:
            return "not-restorable";
        case UndoAction::TrashGone:
            return "trash-gone";
    }
    return "missing";
}

namespace {

// The items of steps [begin, end), last step first.
std::vector<UndoItem> decideSteps(const Journal& journal, FileFunctions& files, std::int64_t begin,
                                  std::int64_t end) {
    std::vector<UndoItem> items;
    for (std::int64_t seq = end - 1; seq >= begin; --seq) {
        const JournalStep& step = journal.steps[static_cast<std::size_t>(seq)];
        if (step.undone || step.result == StepResult::Failed) {
            continue;
        }
        items.push_back(step.op == JournalOp::Copy ? decideCopy(seq, step, files)
                                                   : decideMove(seq, step, files));
        if (const auto replaced = decideReplaced(seq, journal, step, files)) {
            items.push_back(*replaced);
        }
    }
    return items;
}

}  // namespace

UndoPlan PlanUndo(Journal journal, FileFunctions& files) {
    UndoPlan plan;
    plan.journal = std::move(journal);
    const JournalHeader& header = plan.journal.header;
    bool targetFailed = false;
    plan.error = files.openFolders(header.target, header.folder, targetFailed);
    if (plan.error != 0) {
        plan.unavailableFolder = targetFailed ? header.folder : header.target;
        return plan;
    }
    // Nothing moves while the plan is made: a long journal's older half is looked at on the
    // other core meanwhile.
    constexpr std::int64_t kStepsWorthAThread = 4096;
    const auto count = static_cast<std::int64_t>(plan.journal.steps.size());
    const std::int64_t half = count >= kStepsWorthAThread ? count / 2 : 0;
    auto older = std::async(half > 0 ? std::launch::async : std::launch::deferred,
                            [&] { return decideSteps(plan.journal, files, 0, half); });
    plan.items = decideSteps(plan.journal, files, half, count);
    std::vector<UndoItem> olderItems = older.get();
    plan.items.insert(plan.items.end(), olderItems.begin(), olderItems.end());
    return plan;
}

std::string_view undoFrom(const UndoPlan& plan, const UndoItem& item) {
    const JournalStep& step = stepOf(plan, item);
    if (item.replaced) {
        return step.trashed >= 0 ? std::string_view(trashedOf(plan.journal, step).file)
                                 : std::string_view();
    }
    return step.to;
}

std::string_view undoTo(const UndoPlan& plan, const UndoItem& item) {
    const JournalStep& step = stepOf(plan, item);
    if (item.replaced) {
        return step.to;
    }
    return step.op == JournalOp::Copy ? std::string_view() : std::string_view(step.from);
}

bool hasWork(const UndoPlan& plan) {
    for (const UndoItem& item : plan.items) {
        if (item.action != UndoAction::Nothing) {
            return true;
        }
    }
    return false;
}

UndoReport CarryOutUndo(const UndoPlan& plan, FileFunctions& files, JournalStore& journals) {
    int error = 0;
    const std::unique_ptr<JournalSink> journal = journals.reopen(plan.journal.header.id, error);
    UndoReport report = Undo(plan, files, journal.get()).perform();
    if (report.journalError == 0) {
        report.journalError = error;
    }
    return report;
}

}  // namespace plitvane
