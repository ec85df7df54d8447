#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/file_functions.h"
#include "core/undo/journal_store.h"
#include "core/undo/run_journal.h"

namespace plitvane {

/// What an undo does about one step of a run, decided from its journal and the folders as they
/// stand now.
enum class UndoAction : std::uint8_t {
    MoveBack,       // the file goes back from its new name to its old one
    RemoveCopy,     // the file at the new name goes: a copy the run made, or a second copy of
                    // a file that stands at its old name already (a move that copied, cut off)
    Restore,        // the file that the run replaced comes back from the trash
    Nothing,        // never carried out, or reversed already: nothing to do
    Missing,        // the file stands under neither of its names
    NameTaken,      // another file took the old name since the run
    Changed,        // the copy changed since the run, or is not known as the run's: kept
    SameFile,       // the old name is another hard link of the file at the new name
    NotRestorable,  // the replaced file could not be kept in a trash
    TrashGone,      // the replaced file is no longer in the trash
    OtherFile,      // another file than the step's stands at the new name: left as it is
    Folder,         // a folder stands at the new name: left as it is
};

/// Whether an action means a step that cannot be reversed.
bool isUndoFailure(UndoAction action);

/// "move-back", "remove", "restore", "nothing", "missing", "taken", "changed", "same-file",
/// "not-restorable", "trash-gone", "other-file", "folder": the states of the undo's dry run.
std::string_view undoActionName(UndoAction action);

/// What to do about one step; a step whose file the run put over another has a second item,
/// for that file. An undo holds an item for each step of its run, so an item is kept small: the
/// file it found stands in its plan (see foundFile).
struct UndoItem {
    std::int64_t seq = 0;
    UndoAction action = UndoAction::Nothing;
    bool replaced : 1 = false;      // the item of the file that the run replaced
    bool oneFile : 1 = false;       // MoveBack: both names lead to the file (they differ in case
                                    // only)
    bool afterEarlier : 1 = false;  // MoveBack: its old name is free once an earlier item is done
    bool dropsNote : 1 = false;     // the replaced file's item: no file is in its place in the
                                    // trash, so the note kept there for it goes
    // MoveBack, RemoveCopy: the file at the new name as the plan found it (RemoveCopy removes
    // it only while it still is). Most often it is, to the nanosecond, the step's file before
    // the step or the file the step made, which the journal holds already.
    std::int32_t foundAt = kNotFound;

    static constexpr std::int32_t kNotFound = -1;
    static constexpr std::int32_t kFoundAsBefore = -2;  // the step's file before the step
    static constexpr std::int32_t kFoundAsMade = -3;    // the file the step made
};

/// An undo decided in full before anything moves, last step first, as a whole: a name that an
/// earlier item frees is free for a later one. The undo, its dry run and its question all read
/// it.
struct UndoPlan {
    Journal journal;
    std::vector<UndoItem> items;
    std::vector<FileIdentity> foundFiles;  // the items' found files that the journal lacks
    std::string unavailableFolder;         // empty when the plan was made
    std::error_code error;
    bool stopped = false;  // asked to stop while it was made: it holds no items
};

/// The file at the new name as the plan found it; none where the item found none.
const FileIdentity* foundFile(const UndoPlan& plan, const UndoItem& item);

/// Told as an undo goes: how many of its steps are through, of how many.
using UndoProgress = std::function<void(std::int64_t done, std::int64_t total)>;

/// What may watch an undo being planned, which looks at every file of a long run: a stop to
/// give up at, and how many steps are looked at, of how many.
struct PlanningWatch {
    const std::atomic<bool>* stop = nullptr;
    UndoProgress progress = {};
};

/// Opens the run's folders the other way round (the run's target as the source) and decides
/// each step of its journal.
UndoPlan planUndo(Journal journal, FileFunctions& files, const PlanningWatch& watch = {});

/// Where an item's file stands (a name in the run's target, or a path in the trash), and
/// where it goes (a name in the run's folder; for the file that the run replaced, in the
/// target; nothing for a copy, which goes).
std::string_view undoFrom(const UndoPlan& plan, const UndoItem& item);
std::string_view undoTo(const UndoPlan& plan, const UndoItem& item);

/// Whether a plan leaves anything to reverse, or a failure that may yet clear (a taken name
/// that is freed later). Files that can never come back (no trash kept them, or it was emptied)
/// leave nothing to do.
bool hasWork(const UndoPlan& plan);

/// How many files that the run replaced the plan brings back.
std::int64_t replacedToRestore(const UndoPlan& plan);

/// A step that could not be reversed.
struct UndoNote {
    std::string from;
    std::string to;
    UndoAction action = UndoAction::Missing;
    std::error_code error;  // the system's refusal, where that was the reason
};

struct UndoReport {
    std::int64_t reversed = 0;  // the run's own files: moved back, or their copies gone
    std::int64_t restored = 0;  // the files that the run replaced, back under their names
    std::vector<UndoNote> failures;
    bool stopped = false;          // asked to stop: the steps after the current one were not tried
    std::error_code journalError;  // the journal could not be told; a later undo finds the files
                                   // all the same
};

/// Carries out an undo plan on the files that planUndo opened, and marks in `journal` (held
/// by this undo; none: no marks) that an undo begins (on stable storage before the first
/// step), each step it reversed or found reversed, and that it ends. Once `*stop` is set, it
/// ends after the current step.
UndoReport carryOutUndo(const UndoPlan& plan, FileFunctions& files, JournalSink* journal,
                        const std::atomic<bool>* stop = nullptr, const UndoProgress& progress = {});

}  // namespace plitvane
