#include "core/run/batch_run.h"

#include <algorithm>
#include <cerrno>
#include <tuple>

#include "core/run/batch_texts.h"
#include "core/run/run_actions.h"
#include "core/run/run_in_progress.h"

namespace plitvane {

namespace {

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

}  // namespace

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

BatchReport RunInProgress::perform() {
    m_port.SetStartEnabled(false);
    m_sourceFolder = m_port.GetSourceDir();
    m_targetFolder = m_port.GetWhereOption() ? m_port.GetWhereDir() : m_sourceFolder;
    m_overwriteAnswer = DialogAnswer::NoAnswer;

    const ActionMode mode = m_port.GetActionMode();
    m_options = nameOptionsOf(m_port);
    if (const auto missing = missingChoice(mode, m_options)) {
        m_port.ShowMessageDialog(std::string(m_settings.catalogue.tr(missing->text)),
                                 DialogKind::Information, kOkButtons);
        m_report.ending = missing->ending;
    } else if (!planned(mode)) {
        m_port.ShowMessageDialog(
            folderUnavailableText(m_settings.catalogue, m_report.unavailableFolder,
                                  m_report.folderError),
            DialogKind::Information, kOkButtons);
        m_report.ending = RunEnding::FolderUnavailable;
    } else if (m_plan->stopped) {
        m_report.stopped = true;
        m_report.ending = RunEnding::StoppedWhilePlanning;
    } else if (!foldersRecordable()) {
        m_port.ShowMessageDialog(
            folderUnrecordableText(m_settings.catalogue, m_report.unavailableFolder,
                                   m_report.folderError),
            DialogKind::Information, kOkButtons);
        m_report.ending = RunEnding::FolderUnrecordable;
    } else if (!confirmed()) {
        m_report.ending = RunEnding::NotConfirmed;
    } else if (!journalStarted(mode)) {
        m_port.ShowMessageDialog(
            journalUnavailableText(m_settings.catalogue, m_report.unavailableFolder,
                                   m_report.folderError),
            DialogKind::Information, kOkButtons);
        m_report.ending = RunEnding::JournalUnavailable;
    } else {
        m_files.watchStop(m_settings.stop);
        m_report.staleTemporariesRemoved = m_files.removeStaleTemporaries(m_temporaries);
        carryOutPlan();
        nameReplacers();
        m_report.ending = RunEnding::Completed;
        const bool undoable = m_journal->keeps() && m_report.done > 0;
        const std::string completion = completionText(
            m_settings.catalogue, m_report, undoable ? m_settings.undoHint : std::string_view());
        m_port.ShowMessageDialog(completion, DialogKind::Information, kOkButtons);
        // Also after a run into another folder: the files it moved have left the list.
        m_port.RefreshFileList();
    }
    m_port.SetStartEnabled(true);
    m_port.SetStartCaption(std::string(m_settings.catalogue.tr(kIdleCaption)));
    return std::move(m_report);
}

bool RunInProgress::planned(ActionMode mode) {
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
    m_plan = std::make_shared<const RunPlan>(std::move(result.plan));
    m_temporaries = std::move(result.temporaries);
    m_report.kind = runKind(m_transfer, *m_plan);
    m_report.sourceFolder = m_sourceFolder;
    m_report.targetFolder = m_targetFolder;
    if (m_settings.planned && !m_plan->stopped) {
        m_settings.planned(m_plan);
    }
    return true;
}

// A run that keeps a journal starts only where the journal can tell where its folders are:
// else it could never be undone.
bool RunInProgress::foldersRecordable() {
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

bool RunInProgress::confirmed() {
    const std::string summary = runSummary(
        m_settings.catalogue, m_report.kind, static_cast<std::int64_t>(m_plan->stepCount()),
        static_cast<std::int64_t>(m_listed.size()), m_sourceFolder, m_targetFolder);
    return m_port.ShowMessageDialog(startQuestion(m_settings.catalogue, summary),
                                    DialogKind::Confirmation, kOkCancelButtons) == DialogAnswer::OK;
}

// A run that will change nothing keeps no journal: it would only stand in the history.
bool RunInProgress::journalStarted(ActionMode mode) {
    if (m_settings.journals == nullptr || m_plan->stepCount() == 0) {
        return true;
    }
    JournalHeader header;
    header.method = mode == ActionMode::Copy ? "copy" : "rename";
    header.actions = actionsText(m_options);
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
    m_journal.emplace(std::move(*journal), m_files, *m_plan, m_listed, m_transfer);
    m_report.journalId = header.id;
    return true;
}

void RunInProgress::carryOutPlan() {
    if (!m_journal) {
        m_journal.emplace(nullptr, m_files, *m_plan, m_listed, m_transfer);
    }
    m_placedBy.assign(m_listed.size(), kNoFile);
    m_left.assign(m_listed.size(), false);
    m_awaitsSettling.assign(m_listed.size(), false);
    const auto count = static_cast<std::int64_t>(m_listed.size());
    std::int64_t taken = 0;
    const std::vector<std::int32_t>& order = m_plan->order;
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
                taken = showProgress(taken, count);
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

// The caption names the file about to be taken. A window may hold the run at that call while it
// asks whether to stop: a stop asked for meanwhile comes before this file, and the caption goes
// back to the last file taken. Gives how many files are taken then.
std::int64_t RunInProgress::showProgress(std::int64_t taken, std::int64_t count) {
    m_port.SetStartCaption(progressCaption(m_settings.catalogue, taken + 1, count));
    if (!stopRequested()) {
        return taken + 1;
    }
    m_report.stopped = true;
    m_port.SetStartCaption(taken > 0 ? progressCaption(m_settings.catalogue, taken, count)
                                     : std::string(m_settings.catalogue.tr(kIdleCaption)));
    return taken;
}

// Moves across file systems whose sources could not be removed after the group's flush were
// undone by the file layer: done no more, but failed, and their names free again.
void RunInProgress::settleMoves() {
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
        const PlannedFile& planned = m_plan->files[static_cast<std::size_t>(file)];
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

void RunInProgress::takeFile(std::int32_t file) {
    const PlannedFile& planned = m_plan->files[static_cast<std::size_t>(file)];
    if (!takesAStep(planned.state)) {
        const std::error_code why = plannedError(*m_plan, planned.state);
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
std::error_code RunInProgress::journalFailed(std::error_code error) {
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
bool RunInProgress::heldBack(std::int32_t file) {
    if (m_report.stopped) {
        record(file, {FileOutcome::Stopped});
    } else if (m_doomingError) {
        record(file, {m_doomedAs, m_doomingError});
    }
    return holdingBack();
}

FileResult RunInProgress::moveToNewName(std::int32_t file) {
    const auto at = static_cast<std::size_t>(file);
    const PlannedFile& planned = m_plan->files[at];
    // A name that a listed file leaves is free only once that file is gone from it, also where
    // its removal waits for the next flush (a move that copied).
    if (planned.other != kNoFile && m_awaitsSettling[static_cast<std::size_t>(planned.other)]) {
        settleMoves();
    }
    // One buffer for every new name: the file layer wants NUL-terminated names.
    std::string& newName = m_newName;
    newName.assign(m_plan->newName(at));
    const std::string& from = m_port.GetListItem(file);  // the port keeps it NUL-terminated
    const Transferred transferred = m_files.transfer(m_transfer, from, newName, m_beforeNaming);
    FileResult result = transferred.error == std::errc::file_exists ? settleTakenTarget(file, from)
                                                                    : resultOfTransfer(transferred);
    if (result.outcome == FileOutcome::Done) {
        m_placedBy[static_cast<std::size_t>(planned.claimant)] = file;
        m_left[at] = true;
        if (m_made.inode != 0 && !m_plan->comparisonSure) {
            m_madeFrom.emplace_back(m_made, file);
        }
        m_unsettled.push_back({file, m_journal->currentStep(), m_sourceWaits});
        m_awaitsSettling[at] = true;
    }
    noteDoom(result);
    return result;
}

// An error that no later file can fare better after holds back the rest of the run.
void RunInProgress::noteDoom(const FileResult& result) {
    const bool dooming =
        result.outcome == FileOutcome::Failed || result.outcome == FileOutcome::TrashFailed;
    if (dooming && doomsTheRun(result.error) && !m_doomingError) {
        m_doomingError = result.error;
        m_doomedAs = FileOutcome::NotAttempted;
    }
}

// Without its line a file made could not be told from one that was there: it is not named.
std::error_code RunInProgress::noteMaking(const FileIdentity& made) {
    return journalFailed(m_journal->noteMaking(made));
}

// A transfer's outcome; the file it made, if any, is the current step's.
FileResult RunInProgress::resultOfTransfer(const Transferred& transferred) {
    m_made = transferred.made;
    m_sourceWaits = transferred.sourceWaits;
    return resultOf(transferred.error);
}

void RunInProgress::record(std::int32_t file, FileResult result) {
    const bool done = result.outcome == FileOutcome::Done;
    journalFailed(m_journal->recordResult(done, result.error, done ? m_made : FileIdentity{},
                                          done && m_sourceWaits));
    m_sourceWaits = false;
    if (result.outcome == FileOutcome::Done) {
        ++m_report.done;
        return;
    }
    const auto at = static_cast<std::size_t>(file);
    if (result.outcome == FileOutcome::Stopped) {
        ++m_report.notBegun;
    } else {
        ++(isFailure(result.outcome) ? m_report.failed : m_report.passedOver);
    }
    FileNote note{.listedName = std::string(m_listed[at]),
                  .newName = std::string(m_plan->newName(at)),
                  .outcome = result.outcome,
                  .error = result.error,
                  .trashedAs = std::move(result.trashedAs),
                  .keptIn = m_files.keptPlace()};
    if (result.outcome == FileOutcome::Collision && result.other != kNoFile) {
        note.otherName = std::string(m_listed[static_cast<std::size_t>(result.other)]);
    }
    m_report.notDone.push_back(std::move(note));
}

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
        case FileOutcome::NumberTooWide:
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
    return RunInProgress(port, files, settings).perform();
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
        case PlanState::NumberTooWide:
            return FileOutcome::NumberTooWide;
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

RunKind runKind(Transfer transfer, const RunPlan& plan) {
    if (transfer == Transfer::Copy) {
        return RunKind::Copy;
    }
    return plan.inPlace ? RunKind::Rename : RunKind::Move;
}

}  // namespace plitvane
