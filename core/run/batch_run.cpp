#include "core/run/batch_run.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <tuple>
#include <unordered_map>

#include "core/run/batch_texts.h"
#include "core/run/journal_writer.h"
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

// A full disk quota (EDQUOT, which std::errc does not name; Windows reports it as a full disk).
bool isQuotaExceeded([[maybe_unused]] std::error_code error) {
#ifdef EDQUOT
    return error == systemError(EDQUOT);
#else
    return false;
#endif
}

// Errors after which no later file can fare better: the rest of the run is not tried.
bool doomsTheRun(std::error_code error) {
    return error == std::errc::no_space_on_device || error == std::errc::read_only_file_system ||
           error == std::errc::io_error || isQuotaExceeded(error);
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
    std::error_code journalFailed(std::error_code error);
    bool stopRequested() const { return m_settings.stop != nullptr && m_settings.stop->load(); }
    bool holdingBack() const { return m_report.stopped || m_doomingError; }
    void carryOutPlan();
    void nameReplacers();
    void takeFile(std::int32_t file);
    bool heldBack(std::int32_t file);
    FileResult moveToNewName(std::int32_t file);
    FileResult settleTakenTarget(std::int32_t file, const std::string& from);
    FileResult replaceIfAgreed(const std::string& from, const std::string& newName);
    std::int32_t madeBy(const std::string& newName);
    FileResult replaceKeepingOld(const std::string& from, const std::string& newName);
    FileResult replaceWithoutTrash(const std::string& from, const std::string& newName);
    FileResult resultOfTransfer(const Transferred& transferred);
    std::error_code noteMaking(const FileIdentity& made);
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
        bool sourceWaits;  // a move that copied, told done in the journal once settled
    };
    std::vector<Unsettled> m_unsettled;
    std::vector<bool> m_awaitsSettling;  // by file: in m_unsettled
    std::string m_newName;
    FileIdentity m_made;         // the new file that the current step made, if it made one
    bool m_sourceWaits = false;  // the current step's source goes at the next settling
    std::vector<std::string> m_temporaries;  // ours, in the target, as the plan read it
    DialogAnswer m_overwriteAnswer = DialogAnswer::NoAnswer;
    std::map<std::string, std::string> m_replacedBy;  // new name replaced: by which listed file
    // The files this run made (copies; moves that copied), and the listed file each came from,
    // where the plan could not be sure how the target compares names.
    std::vector<std::pair<FileIdentity, std::int32_t>> m_madeFrom;
    std::error_code m_doomingError;
    FileOutcome m_doomedAs = FileOutcome::NotAttempted;  // what the files held back become
    std::optional<JournalWriter> m_journal;
    // Tells the journal of each file that a step makes, before the file takes its name.
    const BeforeNaming m_beforeNaming = [this](const FileIdentity& made) {
        return noteMaking(made);
    };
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
    } else if (m_plan.stopped) {
        m_report.stopped = true;
        m_report.ending = RunEnding::StoppedWhilePlanning;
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
        nameReplacers();
        m_report.ending = RunEnding::Completed;
        const bool undoable = m_journal->keeps() && m_report.done > 0;
        const std::string completion =
            completionText(m_report, undoable ? m_settings.undoHint : std::string_view());
        m_port.ShowMessageDialog(completion, DialogKind::Information, kOkButtons);
        // Also after a run into another folder: the files it moved have left the list.
        m_port.RefreshFileList();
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
    FolderPlan result = planFromFolders(m_files, m_sourceFolder, m_targetFolder,
                                        {.listed = m_listed,
                                         .options = m_options,
                                         .transfer = m_transfer,
                                         .collisions = m_settings.collisions,
                                         .stop = m_settings.stop},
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
    m_journal.emplace(std::move(*journal), m_files, m_plan, m_listed, m_transfer);
    m_report.journalId = header.id;
    return true;
}

void Run::carryOutPlan() {
    if (!m_journal) {
        m_journal.emplace(nullptr, m_files, m_plan, m_listed, m_transfer);
    }
    m_placedBy.assign(m_listed.size(), kNoFile);
    m_left.assign(m_listed.size(), false);
    m_awaitsSettling.assign(m_listed.size(), false);
    const auto count = static_cast<std::int64_t>(m_listed.size());
    std::int64_t taken = 0;
    const std::vector<std::int32_t>& order = m_plan.order;
    for (std::size_t at = 0; at < order.size();) {
        const std::size_t end = m_journal->groupEnd(at);
        // Once the run stops or is doomed, the rest is held back: nothing more is written ahead.
        if (!holdingBack()) {
            journalFailed(m_journal->writeAhead(at, end));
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
        journalFailed(m_journal->writeOut());
    }
    // The last line; where it cannot be written, the journal may lack the lines of the files
    // done since it last took any.
    if (journalFailed(m_journal->finish(m_report.stopped))) {
        m_report.journalMissing = m_journal->missing();
    }
}

// Moves across file systems whose sources could not be removed after the group's flush were
// undone by the file layer: done no more, but failed, and their names free again.
void Run::settleMoves() {
    const std::vector<UnsettledMove> failed =
        m_files.settleMoves([this] { return journalFailed(m_journal->secure()); });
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
        m_journal->resumeStep(found->seq);
        FileResult result = resultOf(move.error);
        noteDoom(result);
        record(file, std::move(result));
    }
    for (const Unsettled& done : m_unsettled) {
        m_awaitsSettling[static_cast<std::size_t>(done.file)] = false;
        if (done.sourceWaits && m_left[static_cast<std::size_t>(done.file)]) {
            m_journal->recordSettled(done.seq);
        }
    }
    m_unsettled.clear();
}

void Run::takeFile(std::int32_t file) {
    const PlannedFile& planned = m_plan.files[static_cast<std::size_t>(file)];
    if (!takesAStep(planned.state)) {
        const std::error_code why = plannedError(m_plan, planned.state);
        record(file, {plannedOutcome(planned.state), why, planned.other});
        return;
    }
    m_journal->beginStep();
    if (!heldBack(file)) {
        record(file, moveToNewName(file));
    }
}

// Without its journal a step could not be undone: the rest of the run is not tried. Gives the
// error back.
std::error_code Run::journalFailed(std::error_code error) {
    if (!error) {
        return error;
    }
    if (!m_report.journalError) {
        m_report.journalError = error;
    }
    if (!m_doomingError) {
        m_doomingError = error;
        m_doomedAs = FileOutcome::JournalFailed;
    }
    return error;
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
    const Transferred transferred = m_files.transfer(m_transfer, from, newName, m_beforeNaming);
    FileResult result = transferred.error == std::errc::file_exists ? settleTakenTarget(file, from)
                                                                    : resultOfTransfer(transferred);
    if (result.outcome == FileOutcome::Done) {
        m_placedBy[static_cast<std::size_t>(planned.claimant)] = file;
        m_left[at] = true;
        if (m_made.inode != 0 && !m_plan.comparisonSure) {
            m_madeFrom.emplace_back(m_made, file);
        }
        m_unsettled.push_back({file, m_journal->currentStep(), m_sourceWaits});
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
            return resultOfTransfer(m_files.transfer(m_transfer, from, newName, m_beforeNaming));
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
            if (const std::int32_t maker = madeBy(newName); maker != kNoFile) {
                return {FileOutcome::Collision, {}, maker};
            }
            return replaceIfAgreed(from, newName);
        case TargetKind::Unknown:
            return {FileOutcome::Failed, target.error};
    }
    return {FileOutcome::Failed, make_error_code(std::errc::invalid_argument)};
}

// A request to stop while the question is up (a signal, the close box) stops the run there:
// the file is not replaced, and is told as stopped, not as passed over by the answer.
// A file that this run made is never replaced by this run, also where the plan did not know
// that the target finds the two names as one (a folder that folds case, which it could not
// ask): the listed file it came from, or kNoFile.
std::int32_t Run::madeBy(const std::string& newName) {
    if (m_madeFrom.empty()) {
        return kNoFile;
    }
    const Result<FileIdentity> standing = m_files.identify(FolderSide::Target, newName);
    if (!standing) {
        return kNoFile;
    }
    const FileNumbers numbers = m_files.fileNumbers(FolderSide::Target);
    const auto found = std::find_if(m_madeFrom.begin(), m_madeFrom.end(), [&](const auto& made) {
        return stillTheSame(numbers, *standing, made.first);
    });
    return found == m_madeFrom.end() ? kNoFile : found->second;
}

FileResult Run::replaceIfAgreed(const std::string& from, const std::string& newName) {
    if (m_overwriteAnswer != DialogAnswer::NoToAll && m_overwriteAnswer != DialogAnswer::YesToAll) {
        const DialogAnswer answer = m_port.ShowMessageDialog(
            overwriteQuestion(newName), DialogKind::Confirmation, kOverwriteButtons);
        if (stopRequested()) {
            m_report.stopped = true;
            return {FileOutcome::Stopped};
        }
        m_overwriteAnswer = answer;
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
    // The journal names each place before it is made: a kill between the two leaves no note
    // in the trash that an undo does not know of.
    std::error_code journalError;
    Result<TrashedFile> reserved =
        m_files.reserveTrash(newName, [this, &journalError](const TrashedFile& place) {
            m_journal->noteTrashed(place);
            journalError = journalFailed(m_journal->secure());
            return journalError;
        });
    if (journalError) {
        return {FileOutcome::JournalFailed, journalError};
    }
    if (reserved.error() == std::errc::no_such_file_or_directory) {
        // Gone since it was seen: the name is free again.
        return resultOfTransfer(m_files.transfer(m_transfer, from, newName, m_beforeNaming));
    }
    if (!reserved) {
        return noTrashThere(reserved.error())
                   ? replaceWithoutTrash(from, newName)
                   : FileResult{FileOutcome::TrashFailed, reserved.error()};
    }
    TrashedFile& kept = *reserved;
    const Transferred replaced = m_files.replace(m_transfer, from, newName, &kept, m_beforeNaming);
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
    const bool movedOn = !replaced.trashedAt.empty() && replaced.trashedAt != kept.file;
    if (replaced.trashed != kept.identity || movedOn) {
        // Another file, or one changed, stood there by then, or it went on from its reserved
        // place (into a Recycle Bin): this line holds.
        kept.identity = replaced.trashed;
        if (movedOn) {
            kept.file = replaced.trashedAt;
        }
        m_journal->noteTrashed(kept);
    }
    ++m_report.trashed;
    m_report.keptIn = m_files.keptPlace();
    m_replacedBy.emplace(newName, from);
    return {FileOutcome::Done};
}

// A listed file whose name needed no change may still have gone to the trash, replaced as
// agreed by another listed file: its note says so, rather than that nothing happened to it.
void Run::nameReplacers() {
    if (m_replacedBy.empty() || m_sourceFolder != m_targetFolder) {
        return;
    }
    for (FileNote& note : m_report.notDone) {
        const auto replaced = m_replacedBy.find(note.listedName);
        if (note.outcome == FileOutcome::Unchanged && replaced != m_replacedBy.end()) {
            note.replacedBy = replaced->second;
        }
    }
}

FileResult Run::replaceWithoutTrash(const std::string& from, const std::string& newName) {
    m_journal->noteNotRestorable();
    if (const std::error_code error = journalFailed(m_journal->secure())) {
        return {FileOutcome::JournalFailed, error};
    }
    FileResult result =
        resultOfTransfer(m_files.replace(m_transfer, from, newName, nullptr, m_beforeNaming));
    if (result.outcome == FileOutcome::Done) {
        m_report.replacedForGood.push_back(newName);
    }
    return result;
}

// Without its line a file made could not be told from one that was there: it is not named.
std::error_code Run::noteMaking(const FileIdentity& made) {
    return journalFailed(m_journal->noteMaking(made));
}

// A transfer's outcome; the file it made, if any, is the current step's.
FileResult Run::resultOfTransfer(const Transferred& transferred) {
    m_made = transferred.made;
    m_sourceWaits = transferred.sourceWaits;
    return resultOf(transferred.error);
}

void Run::record(std::int32_t file, FileResult result) {
    const bool done = result.outcome == FileOutcome::Done;
    journalFailed(m_journal->recordResult(done, result.error, done ? m_made : FileIdentity{},
                                          done && m_sourceWaits));
    m_sourceWaits = false;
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
                  .trashedAs = std::move(result.trashedAs),
                  .keptIn = m_files.keptPlace()};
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
        case FileOutcome::InvalidName:
        case FileOutcome::Unwritable:
        case FileOutcome::SourceUnwritable:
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
        case PlanState::Invalid:
            return FileOutcome::InvalidName;
        case PlanState::Unwritable:
            return FileOutcome::Unwritable;
        case PlanState::SourceUnwritable:
            return FileOutcome::SourceUnwritable;
        case PlanState::Ok:
        case PlanState::Exists:
            break;
    }
    return FileOutcome::Done;
}

std::error_code plannedError(const RunPlan& plan, PlanState state) {
    const bool unwritable = state == PlanState::Unwritable || state == PlanState::SourceUnwritable;
    return unwritable ? plan.unwritable : std::error_code();
}

Transfer transferFor(ActionMode mode) {
    return mode == ActionMode::Copy ? Transfer::Copy : Transfer::Move;
}

}  // namespace plitvane
