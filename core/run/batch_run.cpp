#include "core/run/batch_run.h"

#include <algorithm>
#include <cerrno>
#include <future>
#include <tuple>
#include <unordered_map>

#include "core/run/batch_texts.h"
#include "names/name_case.h"

namespace plitvane {

namespace {

struct FileResult {
    FileOutcome outcome = FileOutcome::Done;
    std::error_code error = {};
    std::int32_t other = kNoFile;  // Collision: the file that took the name
    std::string trashedAs = {};    // the old file at the new name, left in the trash
};

FileResult resultOf(std::error_code error) {
    if (!error) {
        return {FileOutcome::Done};
    }
    if (error == FileError::NotRegularFile) {
        return {FileOutcome::NotRegular};
    }
    if (error == FileError::ChangedWhileCopied) {
        return {FileOutcome::Changed};
    }
    if (error == std::errc::operation_canceled) {
        return {FileOutcome::Stopped};
    }
    return {FileOutcome::Failed, error};
}

// Errors after which no later file can fare better: the rest of the run is not tried.
bool doomsTheRun(std::error_code error) {
    return error == std::errc::no_space_on_device || error == std::errc::read_only_file_system ||
           error == std::errc::io_error || error == systemError(EDQUOT);
}

// Errors by which the trash says that none can be had for a file where it stands (its mount
// has no trash, and none can be made at its top): only then is a file replaced without a way
// back.
bool noTrashThere(std::error_code error) {
    return error == std::errc::cross_device_link || error == std::errc::permission_denied ||
           error == std::errc::operation_not_permitted || error == std::errc::not_supported ||
           error == std::errc::operation_not_supported ||
           error == std::errc::function_not_supported;
}

// Only a rename that changes letter case alone, on a file system that ignores case, may give
// the listed file a name that already leads to it. Elsewhere that name is a second hard link
// to the same file, and a rename between two links of one file does nothing.
bool renamesListedFileItself(Transfer how, bool ignoresCase, std::string_view from,
                             std::string_view newName) {
    return how == Transfer::Move && ignoresCase && differOnlyInCase(from, newName);
}

// Files whose before-lines go to stable storage together, ahead of their steps.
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
    bool foldersRecordable();
    bool confirmed();
    bool journalStarted(ActionMode mode);
    std::vector<FileIdentity> identifyGroup(std::size_t begin, std::size_t end) const;
    void journalAhead(std::size_t begin, std::size_t end,
                      const std::vector<FileIdentity>& identities);
    void journalResult(FileResult result);
    void journalTrashed(const TrashedFile& kept);
    std::error_code secureJournal();
    void writeOutJournal();
    void journalWrote(std::error_code error);
    void journalFailed(std::error_code error);
    void finishJournal();
    bool takenByAStep(std::int32_t file) const;
    bool stopRequested() const { return m_settings.stop != nullptr && m_settings.stop->load(); }
    bool holdingBack() const { return m_report.stopped || m_doomingError; }
    void carryOutPlan();
    void takeFile(std::int32_t file);
    bool heldBack(std::int32_t file);
    FileResult moveToNewName(std::int32_t file);
    FileResult settleTakenTarget(std::int32_t file, const std::string& from);
    FileResult replaceIfAgreed(const std::string& from, const std::string& newName);
    FileResult replaceKeepingOld(const std::string& from, const std::string& newName);
    FileResult replaceWithoutTrash(const std::string& from, const std::string& newName);
    FileResult resultOfTransfer(const Transferred& transferred);
    void noteDoom(const FileResult& result);
    void record(std::int32_t file, FileResult result);
    void settleMoves();

    WindowPort& m_port;
    FileFunctions& m_files;
    RunSettings m_settings;
    std::string m_sourceFolder;
    std::string m_targetFolder;
    std::string m_sourcePath;  // the folders as the journal records them
    std::string m_targetPath;
    std::vector<std::string_view> m_listed;  // the port's names, which stay through the run
    NameOptions m_options;
    Transfer m_transfer = Transfer::Move;
    RunPlan m_plan;
    std::vector<std::int32_t> m_placedBy;  // by claimant: the file this run put at that name
    std::vector<bool> m_left;              // by file: moved or copied under its new name
    // Files done whose sources may wait for the next flush, with their journal steps.
    struct Unsettled {
        std::int32_t file;
        std::int64_t seq;
    };
    std::vector<Unsettled> m_unsettled;
    std::vector<bool> m_awaitsSettling;  // by file: in m_unsettled
    std::string m_newName;
    FileIdentity m_made;  // the new file that the current step made, if it made one
    std::vector<std::string> m_temporaries;  // ours, in the target, as the plan read it
    DialogAnswer m_overwriteAnswer = DialogAnswer::NoAnswer;
    std::error_code m_doomingError;
    FileOutcome m_doomedAs = FileOutcome::NotAttempted;  // what the files held back become
    std::unique_ptr<JournalSink> m_journal;
    std::int64_t m_nextSeq = 0;        // the next step's number in the journal
    std::int64_t m_takenSeq = 0;       // the next journalled step's number as it is taken
    std::int64_t m_currentSeq = -1;    // the step of the file being taken, -1 for none
    std::int64_t m_doneUnwritten = 0;  // files done since the journal last took its lines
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
    } else if (!foldersRecordable()) {
        m_port.ShowMessageDialog(
            folderUnrecordableText(m_report.unavailableFolder, m_report.folderError),
            DialogKind::Information, kOkButtons);
        m_report.ending = RunEnding::FolderUnrecordable;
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
    if (result.error) {
        m_report.unavailableFolder = std::move(result.unavailableFolder);
        m_report.folderError = result.error;
        return false;
    }
    m_plan = std::move(result.plan);
    m_temporaries = std::move(result.temporaries);
    return true;
}

// A run that keeps a journal starts only where the journal can tell where its folders are:
// else it could never be undone.
bool Run::foldersRecordable() {
    if (m_settings.journals == nullptr) {
        return true;
    }
    for (const auto& [side, folder, path] :
         {std::tuple{FolderSide::Source, &m_sourceFolder, &m_sourcePath},
          std::tuple{FolderSide::Target, &m_targetFolder, &m_targetPath}}) {
        Result<std::string> recorded = m_files.folderPath(side);
        if (!recorded) {
            m_report.unavailableFolder = *folder;
            m_report.folderError = recorded.error();
            return false;
        }
        *path = std::move(*recorded);
    }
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
    header.folder = m_sourcePath;
    header.target = m_targetPath;
    header.files = static_cast<std::int64_t>(m_listed.size());
    Result<std::unique_ptr<JournalSink>> journal = m_settings.journals->create(header);
    m_report.journalFolder = m_settings.journals->folder();
    if (!journal) {
        m_report.unavailableFolder = m_report.journalFolder;
        m_report.folderError = journal.error();
        return false;
    }
    m_journal = std::move(*journal);
    m_report.journalId = header.id;
    return true;
}

void Run::carryOutPlan() {
    m_placedBy.assign(m_listed.size(), kNoFile);
    m_left.assign(m_listed.size(), false);
    m_awaitsSettling.assign(m_listed.size(), false);
    const auto count = static_cast<std::int64_t>(m_listed.size());
    std::int64_t taken = 0;
    const std::vector<std::int32_t>& order = m_plan.order;
    // The next group's files are looked at on another core while this group's steps go: only
    // their lines must reach the journal before them, and no step of this group touches them.
    // Once the run stops or is doomed, the rest is held back, and nothing more is written ahead.
    std::future<std::vector<FileIdentity>> nextIdentities;
    for (std::size_t at = 0; at < order.size();) {
        const std::size_t end = std::min(order.size(), at + kJournalGroup);
        const bool journalled = m_journal != nullptr && !holdingBack();
        if (journalled) {
            journalAhead(at, end,
                         nextIdentities.valid() ? nextIdentities.get() : identifyGroup(at, end));
        }
        if (journalled && end < order.size()) {
            nextIdentities = std::async(std::launch::async, [this, end] {
                return identifyGroup(end, std::min(m_plan.order.size(), end + kJournalGroup));
            });
        }
        for (; at < end; ++at) {
            if (!m_report.stopped && stopRequested()) {
                m_report.stopped = true;
            }
            // The caption stays at the last file really taken once the rest is held back.
            if (!holdingBack()) {
                m_port.SetStartCaption(progressCaption(++taken, count));
            }
            takeFile(order[at]);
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
        m_left[static_cast<std::size_t>(file)] = false;
        --m_report.done;
        m_currentSeq = found->seq;
        FileResult result = resultOf(move.error);
        noteDoom(result);
        record(file, std::move(result));
    }
    for (const Unsettled& done : m_unsettled) {
        m_awaitsSettling[static_cast<std::size_t>(done.file)] = false;
    }
    m_unsettled.clear();
}

void Run::takeFile(std::int32_t file) {
    if (!takenByAStep(file)) {
        const PlannedFile& planned = m_plan.files[static_cast<std::size_t>(file)];
        record(file, {plannedOutcome(planned.state), {}, planned.other});
        return;
    }
    m_currentSeq = m_journal != nullptr ? m_takenSeq++ : -1;
    if (!heldBack(file)) {
        record(file, moveToNewName(file));
    }
}

// Whether the plan has the file moved or copied (Ok; Exists, after the question), so that its step
// is tried and journalled.
bool Run::takenByAStep(std::int32_t file) const {
    const PlanState state = m_plan.files[static_cast<std::size_t>(file)].state;
    return state == PlanState::Ok || state == PlanState::Exists;
}

// The files of order[begin, end) that steps take, as they stand now, in the run's order.
std::vector<FileIdentity> Run::identifyGroup(std::size_t begin, std::size_t end) const {
    std::vector<FileIdentity> identities;
    std::string listed;
    for (std::size_t at = begin; at < end; ++at) {
        const std::int32_t file = m_plan.order[at];
        if (!takenByAStep(file)) {
            continue;
        }
        listed.assign(m_listed[static_cast<std::size_t>(file)]);
        // One gone has no identity: its step will fail and say why.
        identities.push_back(m_files.identify(FolderSide::Source, listed).valueOr({}));
    }
    return identities;
}

// What the group's steps are about to do goes to stable storage before the first of them:
// whatever happens next, an undo finds each file under one of its two names.
void Run::journalAhead(std::size_t begin, std::size_t end,
                       const std::vector<FileIdentity>& identities) {
    const JournalOp op = m_transfer == Transfer::Copy ? JournalOp::Copy : JournalOp::Move;
    std::string& lines = m_journal->lines();
    auto identity = identities.begin();
    for (std::size_t at = begin; at < end; ++at) {
        const std::int32_t file = m_plan.order[at];
        if (!takenByAStep(file)) {
            continue;
        }
        appendStepLine(lines, m_nextSeq++, op, *identity++,
                       m_listed[static_cast<std::size_t>(file)],
                       m_plan.newName(static_cast<std::size_t>(file)));
        if (m_journal->full()) {
            if (const std::error_code error = m_journal->writeOut()) {
                journalFailed(error);
                return;
            }
        }
    }
    secureJournal();
}

// The line after a journalled step. One that made a new file (a copy, a move that copied)
// tells which, at once: it is what an undo may remove or move back.
void Run::journalResult(FileResult result) {
    // A step whose line could not be written ahead was never tried: nothing to add.
    if (m_journal == nullptr || m_currentSeq < 0 || m_currentSeq >= m_nextSeq) {
        return;
    }
    std::string& lines = m_journal->lines();
    if (result.outcome != FileOutcome::Done) {
        appendFailedLine(lines, m_currentSeq, result.error);
    } else if (m_made.inode != 0) {
        appendMadeLine(lines, m_currentSeq, m_made);
    } else {
        appendDoneLine(lines, m_currentSeq);
    }
    m_currentSeq = -1;
    m_doneUnwritten += result.outcome == FileOutcome::Done ? 1 : 0;
    const bool madeFile = result.outcome == FileOutcome::Done && m_made.inode != 0;
    if (madeFile || m_journal->full()) {
        writeOutJournal();
    }
}

void Run::journalTrashed(const TrashedFile& kept) {
    appendTrashedLine(m_journal->lines(), m_currentSeq, kept);
}

std::error_code Run::secureJournal() {
    if (m_journal == nullptr) {
        return {};
    }
    const std::error_code error = m_journal->secure();
    journalWrote(error);
    return error;
}

void Run::writeOutJournal() {
    if (m_journal != nullptr) {
        journalWrote(m_journal->writeOut());
    }
}

void Run::journalWrote(std::error_code error) {
    if (!error) {
        m_doneUnwritten = 0;
    } else {
        journalFailed(error);
    }
}

// Without its journal a step could not be undone: the rest of the run is not tried.
void Run::journalFailed(std::error_code error) {
    if (!error) {
        return;
    }
    if (!m_report.journalError) {
        m_report.journalError = error;
    }
    if (!m_doomingError) {
        m_doomingError = error;
        m_doomedAs = FileOutcome::JournalFailed;
    }
}

// The journal's last line; where it cannot be written, the journal may lack the lines of the
// files done since it last took any.
void Run::finishJournal() {
    if (m_journal == nullptr) {
        return;
    }
    appendEndLine(m_journal->lines(), m_report.stopped);
    if (secureJournal()) {
        m_report.journalMissing = m_doneUnwritten;
    }
}

// After a request to stop or an error that dooms the run, a file is not tried: recorded so.
bool Run::heldBack(std::int32_t file) {
    if (m_report.stopped) {
        record(file, {FileOutcome::Stopped});
    } else if (m_doomingError) {
        record(file, {m_doomedAs, m_doomingError});
    }
    return holdingBack();
}

FileResult Run::moveToNewName(std::int32_t file) {
    const auto at = static_cast<std::size_t>(file);
    const PlannedFile& planned = m_plan.files[at];
    // A name that a listed file leaves is free only once that file is gone from it, also where
    // its removal waits for the next flush (a move that copied).
    if (planned.other != kNoFile && m_awaitsSettling[static_cast<std::size_t>(planned.other)]) {
        settleMoves();
    }
    // One buffer for every new name: the file layer wants NUL-terminated names.
    std::string& newName = m_newName;
    newName.assign(m_plan.newName(at));
    const std::string& from = m_port.GetListItem(file);  // the port keeps it NUL-terminated
    const Transferred transferred = m_files.transfer(m_transfer, from, newName);
    FileResult result = transferred.error == std::errc::file_exists ? settleTakenTarget(file, from)
                                                                    : resultOfTransfer(transferred);
    if (result.outcome == FileOutcome::Done) {
        m_placedBy[static_cast<std::size_t>(planned.claimant)] = file;
        m_left[at] = true;
        m_unsettled.push_back({file, m_currentSeq});
        m_awaitsSettling[at] = true;
    }
    noteDoom(result);
    return result;
}

// An error that no later file can fare better after holds back the rest of the run.
void Run::noteDoom(const FileResult& result) {
    const bool dooming =
        result.outcome == FileOutcome::Failed || result.outcome == FileOutcome::TrashFailed;
    if (dooming && doomsTheRun(result.error) && !m_doomingError) {
        m_doomingError = result.error;
        m_doomedAs = FileOutcome::NotAttempted;
    }
}

// The no-replace transfer found something at the new name: look closer.
FileResult Run::settleTakenTarget(std::int32_t file, const std::string& from) {
    const PlannedFile& planned = m_plan.files[static_cast<std::size_t>(file)];
    // A name that this run gave a file is never taken from it by this run.
    const std::int32_t placed = m_placedBy[static_cast<std::size_t>(planned.claimant)];
    if (placed != kNoFile) {
        return {FileOutcome::Collision, {}, placed};
    }
    // The listed file that was to leave the name first is still there: it failed, and its
    // name is still its own. It is no file to ask about replacing.
    if (planned.state == PlanState::Ok && planned.other != kNoFile &&
        !m_left[static_cast<std::size_t>(planned.other)]) {
        return {FileOutcome::Collision, {}, planned.other};
    }
    const std::string& newName = m_newName;  // as moveToNewName set it for this file
    const TargetState target = m_files.examineTarget(from, newName);
    switch (target.kind) {
        case TargetKind::Absent:
            // Gone again since the transfer saw it: try once more, still without replacing.
            return resultOfTransfer(m_files.transfer(m_transfer, from, newName));
        case TargetKind::Folder:
            return {FileOutcome::Folder};
        case TargetKind::LinkTarget:
            return {FileOutcome::LinkToTarget};
        case TargetKind::ListedFile:
            if (renamesListedFileItself(m_transfer, m_plan.ignoresCase, from, newName)) {
                return resultOf(m_files.replace(Transfer::Move, from, newName).error);
            }
            return {FileOutcome::SameFile};
        case TargetKind::File:
            return replaceIfAgreed(from, newName);
        case TargetKind::Unknown:
            return {FileOutcome::Failed, target.error};
    }
    return {FileOutcome::Failed, make_error_code(std::errc::invalid_argument)};
}

FileResult Run::replaceIfAgreed(const std::string& from, const std::string& newName) {
    if (m_overwriteAnswer != DialogAnswer::NoToAll && m_overwriteAnswer != DialogAnswer::YesToAll) {
        m_overwriteAnswer = m_port.ShowMessageDialog(overwriteQuestion(newName),
                                                     DialogKind::Confirmation, kOverwriteButtons);
    }
    if (m_overwriteAnswer == DialogAnswer::Yes || m_overwriteAnswer == DialogAnswer::YesToAll) {
        return replaceKeepingOld(from, newName);
    }
    return {FileOutcome::Declined};
}

// The file at the new name goes to the trash, so that an undo can bring it back: the journal
// says where before it goes. Where its mount has no trash that can be used, it is replaced all
// the same, and the journal and the report say so; where the trash fails otherwise (a full
// disk), it is not replaced.
FileResult Run::replaceKeepingOld(const std::string& from, const std::string& newName) {
    Result<TrashedFile> reserved = m_files.reserveTrash(newName);
    if (reserved.error() == std::errc::no_such_file_or_directory) {
        // Gone since it was seen: the name is free again.
        return resultOfTransfer(m_files.transfer(m_transfer, from, newName));
    }
    if (!reserved) {
        return noTrashThere(reserved.error())
                   ? replaceWithoutTrash(from, newName)
                   : FileResult{FileOutcome::TrashFailed, reserved.error()};
    }
    TrashedFile& kept = *reserved;
    if (m_journal != nullptr && m_currentSeq >= 0) {
        journalTrashed(kept);
        if (const std::error_code error = secureJournal()) {
            m_files.dropTrashReservation(kept);
            return {FileOutcome::JournalFailed, error};
        }
    }
    const Transferred replaced = m_files.replace(m_transfer, from, newName, &kept);
    if (replaced.error) {
        FileResult result = resultOf(replaced.error);
        if (m_files.identify(FolderSide::Target, kept.file)) {
            result.trashedAs = kept.file;  // its name was taken meanwhile
        } else {
            m_files.dropTrashReservation(kept);
        }
        return result;
    }
    m_made = replaced.made;
    if (m_journal != nullptr && m_currentSeq >= 0 && replaced.trashed != kept.identity) {
        // Another file, or one changed, stood there by then: this line holds.
        kept.identity = replaced.trashed;
        journalTrashed(kept);
    }
    ++m_report.trashed;
    return {FileOutcome::Done};
}

FileResult Run::replaceWithoutTrash(const std::string& from, const std::string& newName) {
    if (m_journal != nullptr && m_currentSeq >= 0) {
        appendNotRestorableLine(m_journal->lines(), m_currentSeq);
        if (const std::error_code error = secureJournal()) {
            return {FileOutcome::JournalFailed, error};
        }
    }
    FileResult result = resultOfTransfer(m_files.replace(m_transfer, from, newName));
    if (result.outcome == FileOutcome::Done) {
        m_report.replacedForGood.push_back(newName);
    }
    return result;
}

// A transfer's outcome; the file it made, if any, is the current step's.
FileResult Run::resultOfTransfer(const Transferred& transferred) {
    m_made = transferred.made;
    return resultOf(transferred.error);
}

void Run::record(std::int32_t file, FileResult result) {
    journalResult(result);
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
                  .trashedAs = std::move(result.trashedAs)};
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
        case FileOutcome::TrashFailed:
        case FileOutcome::JournalFailed:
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

}  // namespace plitvane
