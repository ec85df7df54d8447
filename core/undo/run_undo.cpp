#include "core/undo/run_undo.h"

#include <algorithm>
#include <map>

#include "core/two_halves.h"
#include "core/undo/undo_steps.h"
#include "names/name_case.h"

namespace plitvane {

namespace {

// How the folders of a run tell their files apart: its target, where the new names are, and
// its folder, where the old ones are.
struct FileSideNumbers {
    FileNumbers atNewNames = FileNumbers::Kept;
    FileNumbers atOldNames = FileNumbers::Kept;
};

// What stands where a step's files may be, looked at for the whole plan before any decision.
struct StepLooks {
    std::optional<FileIdentity> atNew;         // the step's new name, in the run's target
    std::optional<FileIdentity> atOld;         // its old name, in the run's folder
    std::optional<FileIdentity> inTrash = {};  // the trash's file for the one the step replaced
    bool sameBytes = false;                    // the files at both names hold the same bytes
};

// The file found under a name, if any.
std::optional<FileIdentity> lookUp(FileFunctions& files, FolderSide side, std::string_view name) {
    if (name.empty()) {
        return std::nullopt;
    }
    Result<FileIdentity> found = files.identify(side, std::string(name));
    return found ? std::optional<FileIdentity>(*found) : std::nullopt;
}

// Undo's source is the run's target, and its target the run's folder. Two files of the same
// size and modification time under the two names are compared byte for byte: they may be one
// file's two copies (a move that copied, or a copy, cut off before the journal told it all).
StepLooks lookAt(const Journal& journal, const JournalStep& step, FileFunctions& files,
                 FileNumbers atNewNames) {
    StepLooks looks{.atNew = lookUp(files, FolderSide::Source, journal.to(step)),
                    .atOld = lookUp(files, FolderSide::Target, journal.from(step))};
    if (step.trashed >= 0) {
        looks.inTrash = lookUp(files, FolderSide::Source, trashedOf(journal, step).file);
    }
    const FileIdentity* made = journal.made(step);
    const bool madeKnown = made && looks.atNew && stillTheSame(atNewNames, *looks.atNew, *made);
    if (looks.atNew && looks.atOld && !looks.atNew->sameInode(*looks.atOld) &&
        looks.atNew->sameStamp(*looks.atOld) && !(step.op == JournalOp::Copy && madeKnown)) {
        looks.sameBytes =
            !files.sameContent(std::string(journal.to(step)), std::string(journal.from(step)));
    }
    return looks;
}

bool needsUndo(const JournalStep& step) {
    return !step.undone && mayHaveChanged(step);
}

// How the looking at a run's steps, shared by two threads, is watched: steps looked at by
// both, and the one that tells the count (the other only counts).
struct Looking {
    const PlanningWatch& watch;
    std::int64_t total = 0;
    std::atomic<std::int64_t> looked = 0;

    bool stopped() const { return watch.stop != nullptr && watch.stop->load(); }
};

// The looks of steps [begin, end), by sequence number from `begin`; empty once a stop is asked
// for. `tells` where this thread tells the progress, every few hundred steps.
std::vector<StepLooks> lookAtSteps(const Journal& journal, FileFunctions& files, std::int64_t begin,
                                   std::int64_t end, FileNumbers atNewNames, Looking& looking,
                                   bool tells) {
    constexpr std::int64_t kStepsTold = 256;
    std::vector<StepLooks> looks(static_cast<std::size_t>(end - begin));
    for (std::int64_t seq = begin; seq < end; ++seq) {
        if (looking.stopped()) {
            return {};
        }
        if (seq > begin && (seq - begin) % kStepsTold == 0) {
            const std::int64_t looked = looking.looked.fetch_add(kStepsTold) + kStepsTold;
            if (tells && looking.watch.progress) {
                looking.watch.progress(looked, looking.total);
            }
        }
        const JournalStep& step = journal.steps[static_cast<std::size_t>(seq)];
        if (needsUndo(step)) {
            looks[static_cast<std::size_t>(seq - begin)] = lookAt(journal, step, files, atNewNames);
        }
    }
    return looks;
}

// Decides the steps last first. A step whose old name another file holds is taken back where
// an earlier item (in the undo's order) moves that very file away from that name: where the
// run's target is its folder, a chain of names is undone as it was done. Such steps are rare,
// so they are looked at again once all are decided, and cost nothing where there are none.
class UndoPlanner {
  public:
    /// `folder` is what the run's folder allows; `numbers` tell how the run's target and its
    /// folder tell their files apart.
    UndoPlanner(const Journal& journal, const TargetTraits& folder, FileSideNumbers numbers,
                std::vector<FileIdentity>& foundFiles)
        : m_journal(journal),
          m_foundFiles(foundFiles),
          m_inPlace(folder.isSourceFolder),
          m_comparison(folder.comparison),
          m_numbers(numbers) {}

    void decide(std::int64_t seq, const StepLooks& looks, std::vector<UndoItem>& items);
    /// Takes back the taken old names that earlier items free.
    void freeTakenNames(std::vector<UndoItem>& items) const;

  private:
    UndoItem decideMove(std::int64_t seq, const JournalStep& step, const StepLooks& looks);
    UndoItem decideCopy(std::int64_t seq, const JournalStep& step, const StepLooks& looks);
    std::int32_t keepFound(const JournalStep& step, const FileIdentity& found);
    std::optional<UndoItem> decideReplaced(std::int64_t seq, const JournalStep& step,
                                           const StepLooks& looks) const;
    bool sameName(std::string_view a, std::string_view b) const;
    const JournalStep& stepOfItem(const UndoItem& item) const {
        return m_journal.steps[static_cast<std::size_t>(item.seq)];
    }

    const Journal& m_journal;
    std::vector<FileIdentity>& m_foundFiles;
    const bool m_inPlace;
    const NameComparison m_comparison;
    const FileSideNumbers m_numbers;
    // Items whose old name another file held, and that file.
    struct Taken {
        std::size_t item;
        FileIdentity occupant;
    };
    std::vector<Taken> m_taken;
};

// A step that failed moved nothing of its own: only the file it put in the trash, if any, is
// brought back.
void UndoPlanner::decide(std::int64_t seq, const StepLooks& looks, std::vector<UndoItem>& items) {
    const JournalStep& step = m_journal.steps[static_cast<std::size_t>(seq)];
    if (step.result != StepResult::Failed) {
        const UndoItem item = step.op == JournalOp::Copy ? decideCopy(seq, step, looks)
                                                         : decideMove(seq, step, looks);
        if (item.action == UndoAction::NameTaken && m_inPlace) {
            m_taken.push_back({items.size(), *looks.atOld});
        }
        items.push_back(item);
    }
    if (const auto replaced = decideReplaced(seq, step, looks)) {
        items.push_back(*replaced);
    }
}

void UndoPlanner::freeTakenNames(std::vector<UndoItem>& items) const {
    if (m_taken.empty()) {
        return;
    }
    // The files that items take away from their new names, by device and inode: the item.
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::size_t> leaving;
    const auto leaves = [&](std::size_t at) {
        const UndoItem& item = items[at];
        if (!item.replaced &&
            (item.action == UndoAction::MoveBack || item.action == UndoAction::RemoveCopy)) {
            if (const FileIdentity* found = foundIn(m_journal, m_foundFiles, item)) {
                leaving[{found->device, found->inode}] = at;
            }
        }
    };
    for (std::size_t at = 0; at < items.size(); ++at) {
        leaves(at);
    }
    for (const Taken& taken : m_taken) {
        const auto found = leaving.find({taken.occupant.device, taken.occupant.inode});
        UndoItem& item = items[taken.item];
        if (found != leaving.end() && found->second < taken.item &&
            sameName(m_journal.to(stepOfItem(items[found->second])),
                     m_journal.from(stepOfItem(item)))) {
            item.action = UndoAction::MoveBack;
            item.afterEarlier = true;
            leaves(taken.item);
        }
    }
}

bool UndoPlanner::sameName(std::string_view a, std::string_view b) const {
    std::string aKey;
    std::string bKey;
    return m_comparison.key(a, aKey) == m_comparison.key(b, bKey);
}

// Whether `found`, at the step's new name, is the file that stood there when the run planned
// the step.
bool stoodThereWhenPlanned(const Journal& journal, const JournalStep& step,
                           const FileIdentity& found, FileNumbers atNewNames) {
    const FileIdentity* held = journal.heldAtPlan(step);
    return step.planned == PlannedTarget::Held && held != nullptr &&
           sameFile(atNewNames, found, *held);
}

// Whether `found`, at the step's new name, is the file that the step put there: the listed
// file itself (a rename keeps its inode), or the file the step made, which its journal names
// before that file has its name. Where a journal does not name it (one of an earlier version,
// or a line that a power cut took), a file of the listed file's size and time that holds its
// bytes is taken for it, unless it is the very file that stood at the name when the run was
// planned. Known limit: a file made at the name after the run's file was removed may be given
// that file's inode number again, and is then taken for it.
bool stepsOwnFile(const Journal& journal, const JournalStep& step, const FileIdentity& found,
                  const StepLooks& looks, FileNumbers atNewNames) {
    if (step.before.inode == 0) {
        return false;
    }
    if (step.op == JournalOp::Move && sameFile(atNewNames, found, step.before)) {
        return true;
    }
    if (const FileIdentity* made = journal.made(step)) {
        return sameFile(atNewNames, found, *made);
    }
    return !stoodThereWhenPlanned(journal, step, found, atNewNames) &&
           found.sameStamp(step.before) && looks.sameBytes;
}

// What stands at the new name where it is not the step's file: a folder, or another file.
UndoAction strangerAtNewName(const FileIdentity& found) {
    return found.folder ? UndoAction::Folder : UndoAction::OtherFile;
}

// Where the item's found file is kept: as the journal's own file of the step where it is that
// very file, unchanged, else in the plan.
std::int32_t UndoPlanner::keepFound(const JournalStep& step, const FileIdentity& found) {
    if (found == step.before) {
        return UndoItem::kFoundAsBefore;
    }
    if (const FileIdentity* made = m_journal.made(step); made && found == *made) {
        return UndoItem::kFoundAsMade;
    }
    m_foundFiles.push_back(found);
    return static_cast<std::int32_t>(m_foundFiles.size() - 1);
}

// A step that moved a file: back from `to` in the target to `from`.
UndoItem UndoPlanner::decideMove(std::int64_t seq, const JournalStep& step,
                                 const StepLooks& looks) {
    UndoItem item{.seq = seq, .action = UndoAction::Missing};
    const std::optional<FileIdentity>& atNew = looks.atNew;
    const std::optional<FileIdentity>& atOld = looks.atOld;
    const bool known = step.before.inode != 0;
    const bool stepsFile =
        atNew && stepsOwnFile(m_journal, step, *atNew, looks, m_numbers.atNewNames);
    const bool original = atOld && known && sameFile(m_numbers.atOldNames, *atOld, step.before);
    if (stepsFile) {
        item.foundAt = keepFound(step, *atNew);
    }
    if (stepsFile && !atOld) {
        item.action = UndoAction::MoveBack;
    } else if (stepsFile && sameFile(m_numbers.atNewNames, *atOld, *atNew)) {
        // A rename between two links of one file does nothing: only a change of case is one.
        const bool caseOnly = m_comparison.ignoresCase() &&
                              differOnlyInCase(m_journal.from(step), m_journal.to(step));
        item.action = caseOnly ? UndoAction::MoveBack : UndoAction::SameFile;
        item.oneFile = caseOnly;
    } else if (stepsFile && (original || looks.sameBytes)) {
        // The file stands at its old name already (its source, or a copy back, was never
        // removed): the second copy at the new name goes, if it is still that copy.
        item.action = looks.sameBytes ? UndoAction::RemoveCopy : UndoAction::Changed;
    } else if (stepsFile) {
        item.action = UndoAction::NameTaken;
    } else if (atOld && known && (original || atOld->sameStamp(step.before))) {
        item.action = UndoAction::Nothing;  // it never left, or is back already
    } else if (atNew) {
        item.action = strangerAtNewName(*atNew);
    }
    return item;
}

// A step that copied a file: the copy goes, while it is still the file the step made. What
// stands at the new name otherwise is not the run's: the step never made its copy, or the copy
// was put aside since.
UndoItem UndoPlanner::decideCopy(std::int64_t seq, const JournalStep& step,
                                 const StepLooks& looks) {
    UndoItem item{.seq = seq, .action = UndoAction::Nothing};
    if (!looks.atNew) {
        return item;  // never made, or removed already
    }
    const FileIdentity& found = *looks.atNew;
    if (stepsOwnFile(m_journal, step, found, looks, m_numbers.atNewNames)) {
        const FileIdentity* made = m_journal.made(step);
        const bool changed = made && !stillTheSame(m_numbers.atNewNames, found, *made);
        item.action = changed ? UndoAction::Changed : UndoAction::RemoveCopy;
        item.foundAt = keepFound(step, found);
    } else if (step.result == StepResult::Done &&
               !stoodThereWhenPlanned(m_journal, step, found, m_numbers.atNewNames)) {
        // The file that stood there before the run (never replaced, or back already) is not
        // the copy's; any other is someone's since.
        item.action = strangerAtNewName(found);
    }
    return item;
}

// The file that the step replaced, back from the trash once the step is reversed: only the
// very file that went there (where the journal tells which: its inode, which the system may
// give another file once it is gone, and its size and time).
std::optional<UndoItem> UndoPlanner::decideReplaced(std::int64_t seq, const JournalStep& step,
                                                    const StepLooks& looks) const {
    if (step.notRestorable) {
        return UndoItem{.seq = seq, .action = UndoAction::NotRestorable, .replaced = true};
    }
    if (step.trashed < 0) {
        return std::nullopt;
    }
    const FileIdentity& went = trashedOf(m_journal, step).identity;
    const bool known = went.inode != 0;
    UndoItem item{.seq = seq, .action = UndoAction::TrashGone, .replaced = true};
    const FileNumbers numbers = m_numbers.atNewNames;  // the trash is on the target's mount
    if (looks.inTrash && (!known || stillTheSame(numbers, *looks.inTrash, went))) {
        item.action = UndoAction::Restore;
    } else if (known && looks.atNew && stillTheSame(numbers, *looks.atNew, went)) {
        item.action = UndoAction::Nothing;  // back already, or it never went
    }
    // A note whose file is not in the trash (a run killed before the file went in, or a
    // trash emptied by hand of the file alone) speaks of nothing: it goes.
    item.dropsNote = item.action != UndoAction::Restore && !looks.inTrash;
    return item;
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
        case UndoAction::SameFile:
        case UndoAction::NotRestorable:
        case UndoAction::TrashGone:
        case UndoAction::OtherFile:
        case UndoAction::Folder:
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
        case UndoAction::SameFile:
            return "same-file";
        case UndoAction::NotRestorable:
            return "not-restorable";
        case UndoAction::TrashGone:
            return "trash-gone";
        case UndoAction::OtherFile:
            return "other-file";
        case UndoAction::Folder:
            return "folder";
    }
    return "missing";
}

UndoPlan planUndo(Journal journal, FileFunctions& files, const PlanningWatch& watch) {
    UndoPlan plan;
    plan.journal = std::move(journal);
    const JournalHeader& header = plan.journal.header;
    const FolderOpening opening = files.openFolders(header.target, header.folder);
    if (opening.error) {
        plan.error = opening.error;
        plan.unavailableFolder =
            opening.failed == FolderSide::Target ? header.folder : header.target;
        return plan;
    }
    // Undo's source is the run's target, and its target the run's folder.
    const FileSideNumbers numbers{.atNewNames = files.fileNumbers(FolderSide::Source),
                                  .atOldNames = files.fileNumbers(FolderSide::Target)};
    const auto count = static_cast<std::int64_t>(plan.journal.steps.size());
    Looking looking{.watch = watch, .total = count};
    UndoPlanner planner(plan.journal, files.targetTraits(), numbers, plan.foundFiles);
    plan.items.reserve(static_cast<std::size_t>(std::count_if(
        plan.journal.steps.begin(), plan.journal.steps.end(),
        [](const JournalStep& step) { return needsUndo(step) + (step.trashed >= 0); })));
    // Nothing moves while the plan is made. The steps are looked at a stretch at a time, the
    // last stretch first, its older half on the other core meanwhile, and each stretch is
    // decided, last step first, as soon as it is looked at: a long journal's looks are never
    // all held at once.
    constexpr std::int64_t kStretch = 16384;
    constexpr std::size_t kStepsWorthAThread = 4096;
    for (std::int64_t end = count; end > 0; end -= kStretch) {
        const std::int64_t begin = std::max<std::int64_t>(0, end - kStretch);
        // The older half on the other thread; this one tells the progress.
        std::vector<StepLooks> olderLooks;
        std::vector<StepLooks> newer;
        const auto lookAtPart = [&](std::size_t from, std::size_t to, bool older) {
            (older ? olderLooks : newer) = lookAtSteps(
                plan.journal, files, begin + static_cast<std::int64_t>(from),
                begin + static_cast<std::int64_t>(to), numbers.atNewNames, looking, !older);
        };
        const auto stretch = static_cast<std::size_t>(end - begin);
        const std::int64_t split =
            begin + static_cast<std::int64_t>(inTwoHalves(stretch, kStepsWorthAThread, lookAtPart));
        if (looking.stopped()) {
            plan.stopped = true;
            plan.items.clear();
            return plan;
        }
        for (std::int64_t seq = end - 1; seq >= begin; --seq) {
            if (needsUndo(plan.journal.steps[static_cast<std::size_t>(seq)])) {
                planner.decide(seq,
                               seq >= split ? newer[static_cast<std::size_t>(seq - split)]
                                            : olderLooks[static_cast<std::size_t>(seq - begin)],
                               plan.items);
            }
        }
    }
    planner.freeTakenNames(plan.items);
    return plan;
}

const FileIdentity* foundFile(const UndoPlan& plan, const UndoItem& item) {
    return foundIn(plan.journal, plan.foundFiles, item);
}

std::string_view undoFrom(const UndoPlan& plan, const UndoItem& item) {
    const JournalStep& step = stepOf(plan, item);
    if (item.replaced) {
        return step.trashed >= 0 ? std::string_view(trashedOf(plan.journal, step).file)
                                 : std::string_view();
    }
    return plan.journal.to(step);
}

std::string_view undoTo(const UndoPlan& plan, const UndoItem& item) {
    const JournalStep& step = stepOf(plan, item);
    if (item.replaced) {
        return plan.journal.to(step);
    }
    const bool goes = step.op == JournalOp::Copy || item.action == UndoAction::RemoveCopy;
    return goes ? std::string_view() : plan.journal.from(step);
}

bool hasWork(const UndoPlan& plan) {
    return std::any_of(plan.items.begin(), plan.items.end(), [](const UndoItem& item) {
        return item.action != UndoAction::Nothing && item.action != UndoAction::NotRestorable &&
               item.action != UndoAction::TrashGone;
    });
}

std::int64_t replacedToRestore(const UndoPlan& plan) {
    return std::count_if(plan.items.begin(), plan.items.end(), [](const UndoItem& item) {
        return item.replaced && item.action == UndoAction::Restore;
    });
}

}  // namespace plitvane
