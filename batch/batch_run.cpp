#include "batch/batch_run.h"

#include <algorithm>
#include <cerrno>
#include <future>
#include <unordered_map>

#include "batch/batch_texts.h"
#include "names/name_case.h"

namespace plitvane {

namespace {

struct FileResult {
    FileOutcome outcome = FileOutcome::Done;
    int error = 0;
    std::int32_t other = kNoFile;  // Collision: the file that took the name
};

FileResult resultOf(int error) {
    switch (error) {
        case 0:
            return {FileOutcome::Done, 0};
        case kNotRegularFile:
            return {FileOutcome::NotRegular, 0};
        case kChangedWhileCopied:
            return {FileOutcome::Changed, 0};
        case ECANCELED:
            return {FileOutcome::Stopped, 0};
        default:
            return {FileOutcome::Failed, error};
    }
}

// Errors after which no later file can fare better: the rest of the run is not tried.
bool doomsTheRun(int error) {
    return error == ENOSPC || error == EDQUOT || error == EROFS || error == EIO;
}

// Only a rename that changes letter case alone, on a file system that ignores case, may give
// the listed file a name that already leads to it. Elsewhere that name is a second hard link
// to the same file, and a rename between two links of one file does nothing.
bool renamesListedFileItself(Transfer how, bool ignoresCase, std::string_view from,
                             std::string_view newName) {
    return how == Transfer::Move && ignoresCase && differOnlyInCase(from, newName);
}

// Steps whose before-lines go to stable storage together, ahead of the steps themselves.
constexpr std::size_t kJournalGroup = 4096;

std::string actionsName(NameOptions options) {
    if (options.transliteration && options.numbering) {
        return "translit,numbers";
    }
    return options.transliteration ? "translit" : "numbers";
}

// The values of one run, from the click to its end.
class Run {
  public:
    Run(WindowPort& port, FileFunctions& files, RunSettings settings)
        : m_port(port), m_files(files), m_settings(settings) {}

    BatchReport perform();

  private:
    bool planned(ActionMode mode);
    bool confirmed();
    bool journalStarted(ActionMode mode);
    std::size_t journalGroupEnd(std::size_t at) const;
    std::vector<FileIdentity> identifyGroup(std::size_t begin, std::size_t end) const;
    void journalAhead(std::size_t begin, std::size_t end,
                      const std::vector<FileIdentity>& identities);
    void journalStep(JournalOp op, FolderSide side, const std::string& from, std::string_view to);
    void journalResult(std::int32_t file, FileResult result);
    int secureJournal();
    void writeOutJournal();
    void journalFailed(int error);
    void finishJournal();
    bool takenByAStep(std::int32_t file) const;
    bool stopRequested() const { return m_settings.stop != nullptr && m_settings.stop->load(); }
    void carryOutPlan();
    void takeFile(std::int32_t file);
    bool heldBack(std::int32_t file);
    void parkFile(std::int32_t file);
    void unparkFile(std::int32_t file);
    FileResult moveToNewName(std::int32_t file, const std::string& from);
    FileResult settleTakenTarget(std::int32_t file, const std::string& from);
    FileResult replaceIfAgreed(const std::string& from, const std::string& newName);
    FileResult replaceKeepingOld(const std::string& from, const std::string& newName);
    void record(std::int32_t file, FileResult result, std::string leftAs = {});
    void settleMoves();

    WindowPort& m_port;
    FileFunctions& m_files;
    RunSettings m_settings;
    std::string m_sourceFolder;
    std::string m_targetFolder;
    std::vector<std::string_view> m_listed;  // the port's names, which stay through the run
    NameOptions m_options;
    Transfer m_transfer = Transfer::Move;
    RunPlan m_plan;
    std::vector<std::int32_t> m_placedBy;  // by claimant: the file this run put at that name
    std::unordered_map<std::int32_t, std::string> m_parkedAs;  // parked files' temporary names
    // Files done whose sources may wait for the next flush, with their journal steps.
    struct Unsettled {
        std::int32_t file;
        std::int64_t seq;
    };
    std::vector<Unsettled> m_unsettled;
    std::string m_newName;
    std::vector<std::string> m_temporaries;  // ours, in the target, as the plan read it
    DialogAnswer m_overwriteAnswer = DialogAnswer::NoAnswer;
    int m_doomingError = 0;
    std::unique_ptr<JournalSink> m_journal;
    std::int64_t m_nextSeq = 0;      // the next step's number in the journal
    std::int64_t m_takenSeq = 0;     // the next journalled Take step's number as it is taken
    std::int64_t m_currentSeq = -1;  // the step of the file being taken, -1 for none
    BatchReport m_report;
};

BatchReport Run::perform() {
    m_port.SetStartEnabled(false);
    m_sourceFolder = m_port.GetSourceDir();
    m_targetFolder = m_port.GetWhereOption() ? m_port.GetWhereDir() : m_sourceFolder;
    m_overwriteAnswer = DialogAnswer::NoAnswer;

    const ActionMode mode = m_port.GetActionMode();
    m_options = {.numbering = m_port.GetNumbersOption(),
                 .transliteration = m_port.GetTranslitOption()};
    if (const auto missing = missingChoice(mode, m_options)) {
        m_port.ShowMessageDialog(std::string(missing->text), DialogKind::Information, kOkButtons);
        m_report.ending = missing->ending;
    } else if (!planned(mode)) {
        m_port.ShowMessageDialog(
            folderUnavailableText(m_report.unavailableFolder, m_report.folderError),
            DialogKind::Information, kOkButtons);
        m_report.ending = RunEnding::FolderUnavailable;
    } else if (!confirmed()) {
        m_report.ending = RunEnding::NotConfirmed;
    } else if (!journalStarted(mode)) {
        m_port.ShowMessageDialog(
            journalUnavailableText(m_report.unavailableFolder, m_report.folderError),
            DialogKind::Information, kOkButtons);
        m_report.ending = RunEnding::JournalUnavailable;
    } else {
        m_files.watchStop(m_settings.stop);
        m_report.staleTemporariesRemoved = m_files.removeStaleTemporaries(m_temporaries);
        carryOutPlan();
        m_report.ending = RunEnding::Completed;
        std::string completion = completionText(m_report);
        if (m_journal != nullptr && m_report.done > 0 && !m_settings.undoHint.empty()) {
            completion += "\r";
            completion += m_settings.undoHint;
        }
        m_port.ShowMessageDialog(completion, DialogKind::Information, kOkButtons);
        if (!m_port.GetWhereOption()) {
            m_port.RefreshFileList();
        }
    }
    m_port.SetStartEnabled(true);
    m_port.SetStartCaption(std::string(kIdleCaption));
    return std::move(m_report);
}

bool Run::planned(ActionMode mode) {
    const std::int32_t count = m_port.GetListCount();
    m_listed.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        m_listed.emplace_back(m_port.GetListItem(i));
    }
    m_transfer = transferFor(mode);
    FolderPlan result = PlanFromFolders(m_files, m_sourceFolder, m_targetFolder,
                                        {.listed = m_listed,
                                         .options = m_options,
                                         .transfer = m_transfer,
                                         .collisions = m_settings.collisions},
                                        m_settings.sourceEntries);
    if (result.error != 0) {
        m_report.unavailableFolder = std::move(result.unavailableFolder);
        m_report.folderError = result.error;
        return false;
    }
    m_plan = std::move(result.plan);
    m_temporaries = std::move(result.temporaries);
    return true;
}

bool Run::confirmed() {
    return m_port.ShowMessageDialog(std::string(kStartQuestionText), DialogKind::Confirmation,
                                    kOkCancelButtons) == DialogAnswer::OK;
}

bool Run::journalStarted(ActionMode mode) {
    if (m_settings.journals == nullptr) {
        return true;
    }
    JournalHeader header;
    header.method = mode == ActionMode::Copy ? "copy" : "rename";
    header.actions = actionsName(m_options);
    header.folder = m_files.folderPath(FolderSide::Source);
    header.target = m_files.folderPath(FolderSide::Target);
    header.files = static_cast<std::int64_t>(m_listed.size());
    int error = 0;
    m_journal = m_settings.journals->create(header, error);
    if (m_journal == nullptr) {
        m_report.unavailableFolder = m_settings.journals->folder();
        m_report.folderError = error;
        return false;
    }
    m_report.journalId = header.id;
    return true;
}

void Run::carryOutPlan() {
    m_placedBy.assign(m_listed.size(), kNoFile);
    const auto count = static_cast<std::int64_t>(m_listed.size());
    std::int64_t taken = 0;
    const std::vector<PlanStep>& steps = m_plan.steps;
    // The next group's files are looked at on another core while this group's steps go: only
    // their lines must reach the journal before them, and no step of this group touches them.
    // Once the run stops or is doomed, the rest is held back, and nothing more is written ahead.
    std::future<std::vector<FileIdentity>> nextIdentities;
    for (std::size_t at = 0; at < steps.size();) {
        const std::size_t end = journalGroupEnd(at);
        const bool journalled = m_journal != nullptr && steps[at].kind == StepKind::Take &&
                                !m_report.stopped && m_doomingError == 0;
        if (journalled) {
            journalAhead(at, end,
                         nextIdentities.valid() ? nextIdentities.get() : identifyGroup(at, end));
        }
        if (journalled && end < steps.size() && steps[end].kind == StepKind::Take) {
            nextIdentities = std::async(std::launch::async, [this, end] {
                return identifyGroup(end, journalGroupEnd(end));
            });
        }
        for (; at < end; ++at) {
            const PlanStep& step = steps[at];
            if (!m_report.stopped && stopRequested() && step.kind != StepKind::Unpark) {
                m_report.stopped = true;
            }
            if (step.kind != StepKind::Unpark) {
                m_port.SetStartCaption(progressCaption(++taken, count));
            }
            switch (step.kind) {
                case StepKind::Take:
                    takeFile(step.file);
                    break;
                case StepKind::Park:
                    parkFile(step.file);
                    break;
                case StepKind::Unpark:
                    unparkFile(step.file);
                    break;
            }
            if (m_files.settleDue()) {
                settleMoves();
            }
        }
        settleMoves();
        writeOutJournal();
    }
    finishJournal();
}

// Moves across file systems whose sources could not be removed after the group's flush were
// undone by the file layer: done no more, but failed, and their names free again.
void Run::settleMoves() {
    const std::vector<UnsettledMove> failed =
        m_files.settleMoves([this] { return secureJournal(); });
    for (const UnsettledMove& move : failed) {
        const auto found = std::find_if(m_unsettled.begin(), m_unsettled.end(), [&](auto done) {
            return m_listed[static_cast<std::size_t>(done.file)] == move.listed;
        });
        if (found == m_unsettled.end()) {
            continue;
        }
        const std::int32_t file = found->file;
        const PlannedFile& planned = m_plan.files[static_cast<std::size_t>(file)];
        m_placedBy[static_cast<std::size_t>(planned.claimant)] = kNoFile;
        --m_report.done;
        m_currentSeq = found->seq;
        record(file, {FileOutcome::Failed, move.error});
    }
    m_unsettled.clear();
}

void Run::takeFile(std::int32_t file) {
    if (!takenByAStep(file)) {
        const PlannedFile& planned = m_plan.files[static_cast<std::size_t>(file)];
        record(file, {plannedOutcome(planned.state), 0, planned.other});
        return;
    }
    m_currentSeq = m_journal != nullptr ? m_takenSeq++ : -1;
    if (!heldBack(file)) {
        record(file, moveToNewName(file, m_port.GetListItem(file)));
    }
}

// Take steps share a journal group; a Park or Unpark step is a group of its own, journalled as
// it comes (its hidden name is known only then).
std::size_t Run::journalGroupEnd(std::size_t at) const {
    const std::vector<PlanStep>& steps = m_plan.steps;
    if (steps[at].kind != StepKind::Take) {
        return at + 1;
    }
    const std::size_t last = std::min(steps.size(), at + kJournalGroup);
    std::size_t end = at + 1;
    while (end < last && steps[end].kind == StepKind::Take) {
        ++end;
    }
    return end;
}

// Whether the plan has the file moved or copied (Ok; Exists, after the question), so that its step
// is tried and journalled.
bool Run::takenByAStep(std::int32_t file) const {
    const PlanState state = m_plan.files[static_cast<std::size_t>(file)].state;
    return state == PlanState::Ok || state == PlanState::Exists;
}

// The files that the journalled Take steps of a group take, as they stand now, in step order.
std::vector<FileIdentity> Run::identifyGroup(std::size_t begin, std::size_t end) const {
    std::vector<FileIdentity> identities;
    std::string listed;
    for (std::size_t at = begin; at < end; ++at) {
        const PlanStep& step = m_plan.steps[at];
        if (step.kind != StepKind::Take || !takenByAStep(step.file)) {
            continue;
        }
        listed.assign(m_listed[static_cast<std::size_t>(step.file)]);
        FileIdentity& identity = identities.emplace_back();
        if (m_files.identify(FolderSide::Source, listed, identity) != 0) {
            identity = {};  // gone: its step will fail and say why
        }
    }
    return identities;
}

// What the group's Take steps are about to do goes to stable storage before the first of them:
// whatever happens next, an undo finds each file under one of its two names.
void Run::journalAhead(std::size_t begin, std::size_t end,
                       const std::vector<FileIdentity>& identities) {
    const JournalOp op = m_transfer == Transfer::Copy ? JournalOp::Copy : JournalOp::Move;
    std::string& lines = m_journal->lines();
    auto identity = identities.begin();
    for (std::size_t at = begin; at < end; ++at) {
        const PlanStep& step = m_plan.steps[at];
        if (step.kind != StepKind::Take || !takenByAStep(step.file)) {
            continue;
        }
        appendStepLine(lines, m_nextSeq++, op, *identity++,
                       m_listed[static_cast<std::size_t>(step.file)],
                       m_plan.newName(static_cast<std::size_t>(step.file)));
        if (const int error = m_journal->writeOutIfFull()) {
            journalFailed(error);
            return;
        }
    }
    journalFailed(m_journal->secure());
}

// A Park or Unpark step's line, on stable storage before the step.
void Run::journalStep(JournalOp op, FolderSide side, const std::string& from, std::string_view to) {
    if (m_journal == nullptr) {
        m_currentSeq = -1;
        return;
    }
    FileIdentity identity;
    if (m_files.identify(side, from, identity) != 0) {
        identity = {};
    }
    m_currentSeq = m_nextSeq++;
    m_takenSeq = m_nextSeq;
    appendStepLine(m_journal->lines(), m_currentSeq, op, identity, from, to);
    journalFailed(m_journal->secure());
}

// The line after a journalled step. A copy's tells the file it made, at once: it is what
// an undo may remove.
void Run::journalResult(std::int32_t file, FileResult result) {
    // A step whose line could not be written ahead was never tried: nothing to add.
    if (m_journal == nullptr || m_currentSeq < 0 || m_currentSeq >= m_nextSeq) {
        return;
    }
    std::string& lines = m_journal->lines();
    FileIdentity made;
    if (result.outcome != FileOutcome::Done) {
        appendFailedLine(lines, m_currentSeq, result.error);
    } else if (m_transfer == Transfer::Copy &&
               m_files.identify(FolderSide::Target,
                                std::string(m_plan.newName(static_cast<std::size_t>(file))),
                                made) == 0) {
        appendMadeLine(lines, m_currentSeq, made);
        journalFailed(m_journal->writeOut());
    } else {
        appendDoneLine(lines, m_currentSeq);
    }
    m_currentSeq = -1;
    journalFailed(m_journal->writeOutIfFull());
}

int Run::secureJournal() {
    if (m_journal == nullptr) {
        return 0;
    }
    const int error = m_journal->secure();
    journalFailed(error);
    return error;
}

void Run::writeOutJournal() {
    if (m_journal != nullptr) {
        journalFailed(m_journal->writeOut());
    }
}

// Without its journal a step could not be undone: the rest of the run is not tried.
void Run::journalFailed(int error) {
    if (error != 0 && m_doomingError == 0) {
        m_doomingError = error;
    }
}

void Run::finishJournal() {
    if (m_journal != nullptr) {
        appendEndLine(m_journal->lines(), m_report.stopped);
        journalFailed(m_journal->secure());
    }
}

// After a request to stop or an error that dooms the run, a file is not tried: recorded so.
bool Run::heldBack(std::int32_t file) {
    if (m_report.stopped) {
        record(file, {FileOutcome::Stopped, 0});
    } else if (m_doomingError != 0) {
        record(file, {FileOutcome::NotAttempted, m_doomingError});
    }
    return m_report.stopped || m_doomingError != 0;
}

// The first file of a cycle of names steps aside, so that the others can follow round.
void Run::parkFile(std::int32_t file) {
    if (heldBack(file)) {
        return;
    }
    journalStep(JournalOp::Park, FolderSide::Source, m_port.GetListItem(file), {});
    std::string parked;
    const int error = m_files.park(m_port.GetListItem(file), parked);
    if (error == 0) {
        if (m_journal != nullptr) {
            appendParkedLine(m_journal->lines(), m_currentSeq, parked);
            journalFailed(m_journal->writeOut());
            m_currentSeq = -1;
        }
        m_parkedAs[file] = std::move(parked);
    } else {
        record(file, resultOf(error));
        if (doomsTheRun(error)) {
            m_doomingError = error;
        }
    }
}

// A parked file goes to its new name even after an error that stopped the run: else it stays
// hidden. When it cannot, it goes back to its old name; failing that too, the report tells
// the name it was left under.
void Run::unparkFile(std::int32_t file) {
    const auto at = static_cast<std::size_t>(file);
    const auto found = m_parkedAs.find(file);
    if (found == m_parkedAs.end()) {
        return;
    }
    const std::string parked = found->second;
    const std::string listed(m_listed[at]);
    journalStep(JournalOp::Unpark, FolderSide::Target, parked, m_plan.newName(at));
    const FileResult result = moveToNewName(file, parked);
    if (result.outcome == FileOutcome::Done) {
        record(file, result);
        return;
    }
    const bool back = m_files.transfer(Transfer::Move, parked, listed) == 0;
    record(file, result, back ? std::string() : parked);
}

FileResult Run::moveToNewName(std::int32_t file, const std::string& from) {
    const PlannedFile& planned = m_plan.files[static_cast<std::size_t>(file)];
    // One buffer for every new name: the file layer wants NUL-terminated names.
    std::string& newName = m_newName;
    newName.assign(m_plan.newName(static_cast<std::size_t>(file)));
    const int error = m_files.transfer(m_transfer, from, newName);
    FileResult result = error == EEXIST ? settleTakenTarget(file, from) : resultOf(error);
    if (result.outcome == FileOutcome::Done) {
        m_placedBy[static_cast<std::size_t>(planned.claimant)] = file;
        m_unsettled.push_back({file, m_currentSeq});
    }
    if (result.outcome == FileOutcome::Failed && doomsTheRun(result.error)) {
        m_doomingError = result.error;
    }
    return result;
}

// The no-replace transfer found something at the new name: look closer.
FileResult Run::settleTakenTarget(std::int32_t file, const std::string& from) {
    const PlannedFile& planned = m_plan.files[static_cast<std::size_t>(file)];
    // A name that this run gave a file is never taken from it by this run.
    const std::int32_t placed = m_placedBy[static_cast<std::size_t>(planned.claimant)];
    if (placed != kNoFile) {
        return {FileOutcome::Collision, 0, placed};
    }
    const std::string& newName = m_newName;  // as moveToNewName set it for this file
    const TargetState target = m_files.examineTarget(from, newName);
    switch (target.kind) {
        case TargetKind::Absent:
            // Gone again since the transfer saw it: try once more, still without replacing.
            return resultOf(m_files.transfer(m_transfer, from, newName));
        case TargetKind::Folder:
            return {FileOutcome::Folder, 0};
        case TargetKind::LinkTarget:
            return {FileOutcome::LinkToTarget, 0};
        case TargetKind::ListedFile:
            if (renamesListedFileItself(m_transfer, m_plan.ignoresCase, from, newName)) {
                return resultOf(m_files.replace(Transfer::Move, from, newName));
            }
            return {FileOutcome::SameFile, 0};
        case TargetKind::File:
            return replaceIfAgreed(from, newName);
        case TargetKind::Unknown:
            return {FileOutcome::Failed, target.error};
    }
    return {FileOutcome::Failed, EINVAL};
}

FileResult Run::replaceIfAgreed(const std::string& from, const std::string& newName) {
    if (m_overwriteAnswer != DialogAnswer::NoToAll && m_overwriteAnswer != DialogAnswer::YesToAll) {
        m_overwriteAnswer = m_port.ShowMessageDialog(overwriteQuestion(newName),
                                                     DialogKind::Confirmation, kOverwriteButtons);
    }
    if (m_overwriteAnswer == DialogAnswer::Yes || m_overwriteAnswer == DialogAnswer::YesToAll) {
        return replaceKeepingOld(from, newName);
    }
    return {FileOutcome::Declined, 0};
}

// The file at the new name gets a second name in the trash first, so that an undo can bring it
// back; where no trash can keep it, it is replaced all the same, and the journal says so.
FileResult Run::replaceKeepingOld(const std::string& from, const std::string& newName) {
    TrashedFile kept;
    const bool inTrash = m_files.keepInTrash(newName, kept) == 0;
    if (m_journal != nullptr && m_currentSeq >= 0) {
        if (inTrash) {
            appendTrashedLine(m_journal->lines(), m_currentSeq, kept);
        } else {
            appendNotRestorableLine(m_journal->lines(), m_currentSeq);
        }
        if (const int error = secureJournal()) {
            if (inTrash) {
                m_files.dropFromTrash(kept);
            }
            return {FileOutcome::Failed, error};
        }
    }
    const FileResult result = resultOf(m_files.replace(m_transfer, from, newName));
    if (result.outcome != FileOutcome::Done) {
        if (inTrash) {
            m_files.dropFromTrash(kept);
        }
        return result;
    }
    ++(inTrash ? m_report.trashed : m_report.replacedForGood);
    return result;
}

void Run::record(std::int32_t file, FileResult result, std::string leftAs) {
    journalResult(file, result);
    if (result.outcome == FileOutcome::Done) {
        ++m_report.done;
        return;
    }
    const auto at = static_cast<std::size_t>(file);
    ++(isFailure(result.outcome) ? m_report.failed : m_report.passedOver);
    FileNote note{.listedName = std::string(m_listed[at]),
                  .newName = std::string(m_plan.newName(at)),
                  .outcome = result.outcome,
                  .error = result.error,
                  .otherName = std::move(leftAs)};
    if (result.outcome == FileOutcome::Collision && result.other != kNoFile) {
        note.otherName = std::string(m_listed[static_cast<std::size_t>(result.other)]);
    }
    m_report.notDone.push_back(std::move(note));
}

}  // namespace

bool isFailure(FileOutcome outcome) {
    switch (outcome) {
        case FileOutcome::Done:
        case FileOutcome::Unchanged:
        case FileOutcome::EmptyName:
        case FileOutcome::HiddenName:
        case FileOutcome::Declined:
        case FileOutcome::LinkToTarget:
        case FileOutcome::Stopped:
            return false;
        case FileOutcome::Collision:
        case FileOutcome::Folder:
        case FileOutcome::TooLong:
        case FileOutcome::SameFile:
        case FileOutcome::NotRegular:
        case FileOutcome::Changed:
        case FileOutcome::Failed:
        case FileOutcome::NotAttempted:
            return true;
    }
    return true;
}

BatchReport BatchRun(WindowPort& port, FileFunctions& files, RunSettings settings) {
    return Run(port, files, settings).perform();
}

std::optional<MissingChoice> missingChoice(ActionMode mode, NameOptions options) {
    if (mode == ActionMode::None) {
        return MissingChoice{RunEnding::NoMethod, kNoMethodText};
    }
    if (!options.numbering && !options.transliteration) {
        return MissingChoice{RunEnding::NoAction, kNoActionText};
    }
    return std::nullopt;
}

FileOutcome plannedOutcome(PlanState state) {
    switch (state) {
        case PlanState::Unchanged:
            return FileOutcome::Unchanged;
        case PlanState::Empty:
            return FileOutcome::EmptyName;
        case PlanState::Hidden:
            return FileOutcome::HiddenName;
        case PlanState::Collision:
            return FileOutcome::Collision;
        case PlanState::Folder:
            return FileOutcome::Folder;
        case PlanState::TooLong:
            return FileOutcome::TooLong;
        case PlanState::Ok:
        case PlanState::Exists:
            break;
    }
    return FileOutcome::Done;
}

Transfer transferFor(ActionMode mode) {
    return mode == ActionMode::Copy ? Transfer::Copy : Transfer::Move;
}

FolderPlan PlanFromFolders(FileFunctions& files, const std::string& sourceFolder,
                           const std::string& targetFolder, const PlanRequest& request,
                           const TargetFolder* sourceEntries) {
    FolderPlan result;
    bool targetFailed = false;
    result.error = files.openFolders(sourceFolder, targetFolder, targetFailed);
    if (result.error == 0 && sourceEntries != nullptr && files.targetTraits().isSourceFolder) {
        result.plan = PlanRun(request, *sourceEntries);
        result.temporaries = sourceEntries->temporaries();
        return result;
    }
    TargetFolder target;
    if (result.error == 0) {
        targetFailed = true;
        result.error = files.readTargetFolder(target);
    }
    if (result.error != 0) {
        result.unavailableFolder = targetFailed ? targetFolder : sourceFolder;
        return result;
    }
    result.plan = PlanRun(request, target);
    result.temporaries = target.temporaries();
    return result;
}

}  // namespace plitvane
