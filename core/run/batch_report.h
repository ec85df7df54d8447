#pragma once

#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "core/trashed_file.h"

namespace plitvane {

/// What came of one listed file.
enum class FileOutcome {
    Done,              // moved or copied under its new name
    Unchanged,         // passed over: the new name is its name
    EmptyName,         // passed over: the new name is empty
    HiddenName,        // passed over: the new name begins with "." and would hide the file
    Declined,          // passed over: the answer was not to replace the file at the new name
    Collision,         // failed: another file of this run takes the new name (`otherName`)
    Folder,            // failed: a folder stands at the new name
    TooLong,           // failed: the new name is longer than the target's file system allows
    NumberTooWide,     // failed: the file's number has more digits than the fixed width
    InvalidName,       // failed: the system refuses the new name as a file name
    Unwritable,        // failed: no name can be made in the target (`error` says why); not tried
    SourceUnwritable,  // failed: a move can take no name from the source (`error` says why);
                       // not tried
    LinkToTarget,      // passed over: the listed name is a link to the file at the new name
    SameFile,          // failed: the new name is another name of this same file
    NotRegular,        // failed: the listed name is no regular file (a FIFO, a device)
    Changed,           // failed: the source changed while it was copied; no copy was kept
    Failed,            // failed: the system refused (`error`); the file is as it was
    NotAttempted,      // failed: not tried after an error that dooms the rest of the run (`error`)
    Stopped,           // not tried, or rolled back: the run was asked to stop
    TrashFailed,       // failed: the file at the new name could not be kept in the trash (`error`),
                       // so it was not replaced
    JournalFailed,     // failed: the journal could not take the step (`error`), so it was not tried
                       // (nor any later file); what stood at the new name is as it was
};

/// Whether an outcome counts as a failure (exit status 1 for the command line).
bool isFailure(FileOutcome outcome);

/// How a run ended.
enum class RunEnding {
    NoMethod,              // no method was chosen; nothing was asked or done
    NoAction,              // no action was chosen; nothing was asked or done
    FolderUnavailable,     // the source or target folder could not be opened; nothing was done
    FolderUnrecordable,    // a folder's path cannot be written in the journal; nothing was done
    JournalUnavailable,    // the run's journal could not be started; nothing was done
    NotConfirmed,          // the start question was not answered OK; nothing was done
    StoppedWhilePlanning,  // asked to stop before the plan was made; nothing was asked or done
    Completed,             // every listed file was taken
};

/// What a run does, as its texts name it: a rename whose results go to another folder is a
/// move.
enum class RunKind { Rename, Move, Copy };

/// A listed file that was not done, and why.
struct FileNote {
    std::string listedName;
    std::string newName;
    FileOutcome outcome = FileOutcome::Failed;
    std::error_code error;       // why, for Failed, NotAttempted, TrashFailed and JournalFailed
    std::string otherName = {};  // Collision: the listed name of the file that takes the new name
    std::string trashedAs = {};  // where the file that stood at the new name stays in the trash,
                                 // when the replace failed after it went there
    KeptPlace keptIn = KeptPlace::Trash;  // where replaced files are kept, for TrashFailed and
                                          // `trashedAs`
    std::string replacedBy = {};          // Unchanged: the listed name of the file that, as agreed,
                                          // replaced this one, which was kept in `keptIn`
};

/// A run's result, for a front end to tell.
struct BatchReport {
    RunEnding ending = RunEnding::NotConfirmed;
    RunKind kind = RunKind::Rename;
    std::string sourceFolder;  // as the window gave them
    std::string targetFolder;
    std::int64_t done = 0;
    std::int64_t passedOver = 0;
    std::int64_t failed = 0;
    std::int64_t notBegun = 0;        // held back, or given up at once, by a stop
    std::vector<FileNote> notDone;    // in the order the files were taken
    std::string unavailableFolder;    // FolderUnavailable, JournalUnavailable: which folder, and
    std::error_code folderError;      // `folderError` why
    bool stopped = false;             // asked to stop before every file was taken
    int staleTemporariesRemoved = 0;  // left in the target by an earlier run that was killed
    std::int64_t trashed = 0;         // replaced files kept in the trash (or beside their names)
    KeptPlace keptIn = KeptPlace::Trash;
    std::vector<std::string> replacedForGood;  // new names whose old files no trash could keep
    std::string journalId;                     // the run's journal, for its undo; empty without one
    std::string journalFolder;                 // where it is kept
    std::error_code journalError;              // the journal's first failure, if it had one
    std::int64_t journalMissing = 0;           // files done whose lines may be missing from it then
};

}  // namespace plitvane
