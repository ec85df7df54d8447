// What a run does where a new name is taken: it looks closer, asks, and replaces only with
// consent, keeping the old file where it can.
#include <algorithm>

#include "core/run/batch_texts.h"
#include "core/run/run_in_progress.h"
#include "names/name_case.h"

namespace plitvane {

namespace {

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

}  // namespace

// The no-replace transfer found something at the new name: look closer.
FileResult RunInProgress::settleTakenTarget(std::int32_t file, const std::string& from) {
    const PlannedFile& planned = m_plan->files[static_cast<std::size_t>(file)];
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
            if (renamesListedFileItself(m_transfer, m_plan->ignoresCase, from, newName)) {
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

// A file that this run made is never replaced by this run, also where the plan did not know
// that the target finds the two names as one (a folder that folds case, which it could not
// ask): the listed file it came from, or kNoFile.
std::int32_t RunInProgress::madeBy(const std::string& newName) {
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

// A request to stop while the question is up (a signal, the close box) stops the run there:
// the file is not replaced, and is told as stopped, not as passed over by the answer.
FileResult RunInProgress::replaceIfAgreed(const std::string& from, const std::string& newName) {
    if (m_overwriteAnswer != DialogAnswer::NoToAll && m_overwriteAnswer != DialogAnswer::YesToAll) {
        const DialogAnswer answer =
            m_port.ShowMessageDialog(overwriteQuestion(m_settings.catalogue, newName),
                                     DialogKind::Confirmation, kOverwriteButtons);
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
FileResult RunInProgress::replaceKeepingOld(const std::string& from, const std::string& newName) {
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
void RunInProgress::nameReplacers() {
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

FileResult RunInProgress::replaceWithoutTrash(const std::string& from, const std::string& newName) {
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

}  // namespace plitvane
