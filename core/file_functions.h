#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "core/errors.h"
#include "core/file_identity.h"
#include "core/plan/target_folder.h"
#include "core/result.h"
#include "core/trashed_file.h"

namespace plitvane {

/// How a file reaches its new name.
enum class Transfer { Move, Copy };

/// One of the two folders that `openFolders` opened.
enum class FolderSide { Source, Target };

/// What the exists test finds at a target.
enum class TargetKind {
    Absent,      // nothing: the name is free
    File,        // an entry that is no folder: a file, a link to one, or a dangling link
    Folder,      // a folder, or a link to one
    ListedFile,  // the listed file itself, under this name or one that differs in case only
    LinkTarget,  // the file that the listed name, a symbolic link, points to
    Unknown,     // the look failed; `error` says why
};

/// A move whose source could not be removed after all: its copy is gone again, and the
/// source stands as it was.
struct UnsettledMove {
    std::string listed;
    std::string newName;
    std::error_code error;
    FileIdentity source;  // the listed file as it was copied
    FileIdentity made;    // its copy
};

struct TargetState {
    TargetKind kind = TargetKind::Absent;
    std::error_code error = {};
};

/// Which of a run's two folders could not be opened, and why.
struct FolderOpening {
    std::error_code error;
    FolderSide failed = FolderSide::Source;
};

/// What a transfer or a replace came to: an error, or the new file it made (a copy, or a move
/// that copied; none, inode 0, where it renamed) and, for a replace into the trash, the file
/// that went there, and where it went when that is not the place reserved for it.
struct Transferred {
    std::error_code error;
    FileIdentity made = {};
    FileIdentity trashed = {};
    std::string trashedAt = {};
    bool sourceWaits = false;  // a move that copied: its source goes at the next settleMoves
};

/// Told the identity of a new file (a copy; a move that copies) just before it takes its name,
/// so that a journal can name the file that a step made even where the process is killed the
/// moment after. An error from it leaves the new file unnamed and fails the transfer with it.
using BeforeNaming = std::function<std::error_code(const FileIdentity& made)>;

/// Tells `made` to `beforeNaming`, where one is given; no error where none is.
inline std::error_code tellBeforeNaming(const BeforeNaming& beforeNaming,
                                        const FileIdentity& made) {
    return beforeNaming ? beforeNaming(made) : std::error_code();
}

/// Told where a place in the trash will be just before it is made, so that a journal names it
/// even where the process is killed the moment after. An error from it makes no place.
using BeforeReserving = std::function<std::error_code(const TrashedFile& place)>;

/// The file functions of a run: every call names files inside the source and target folders
/// that `openFolders` opened. No call replaces a file except `replace`, and every call leaves
/// each file either as it was or as it was asked to become.
class FileFunctions {
  public:
    virtual ~FileFunctions() = default;

    /// Opens the run's source and target folders (they may be the same). A target that is the
    /// source folder reached by another path (a bind mount) is used through the source's own
    /// descriptor, so that renames in it stay renames. On failure, `targetFailed` tells which of
    /// the two could not be opened.
    virtual FolderOpening openFolders(const std::string& sourceFolder,
                                      const std::string& targetFolder) = 0;

    /// Makes long copies give up, leaving the old state, once `*stop` is true
    /// (operation_canceled).
    virtual void watchStop(const std::atomic<bool>* stop) = 0;

    /// Of `names` (temporaries of this program in the target folder, as its reading found
    /// them), removes those whose process is gone (left by a run that was killed); returns
    /// how many.
    virtual int removeStaleTemporaries(const std::vector<std::string>& names) = 0;

    /// Reads the target folder that `openFolders` opened, every entry hidden ones included, for
    /// the plan: how its file system compares names, its longest name, whether it is the
    /// source folder.
    virtual Result<TargetFolder> readTargetFolder() = 0;

    /// The traits of the target folder that `openFolders` opened, without reading it.
    virtual TargetTraits targetTraits() = 0;

    /// The exists test: what stands at `newName` in the target folder.
    virtual TargetState examineTarget(const std::string& listed, const std::string& newName) = 0;

    /// Moves or copies the listed file to `newName` in the target folder. Never replaces
    /// anything: file_exists when something stands there, so that this call is the exists test
    /// on the common path. A copy is written where no name shows it and named only once it is
    /// complete, flushed and given the source's metadata; a source that changed meanwhile
    /// gives FileError::ChangedWhileCopied and no copy. Across file systems a move copies (a
    /// symbolic link as a link), flushes the copy and its folder entry, then removes the source.
    /// Only regular files and symbolic links are moved, only regular files copied. A move across
    /// file systems stands complete under its new name on return, but its source goes only at the
    /// next `settleMoves`, so that many small files share one flush. A new file is told to
    /// `beforeNaming` (where given) before it takes its name.
    virtual Transferred transfer(Transfer how, const std::string& listed,
                                 const std::string& newName, const BeforeNaming& beforeNaming) = 0;
    Transferred transfer(Transfer how, const std::string& listed, const std::string& newName) {
        return transfer(how, listed, newName, {});
    }

    /// Whether enough moves across file systems wait for `settleMoves` that it should come
    /// now (a flush per group: not so rare that much is at stake, not so often that it costs).
    virtual bool settleDue() const = 0;

    /// Finishes the moves across file systems made since the last call: flushes the target's
    /// file system once for all their copies, calls `securing` (where given, and only when
    /// there is something to settle: the journal that could bring the sources back goes to
    /// stable storage), then removes their sources, each only where its name still holds the
    /// very file that was copied (device, inode, size and modification time). Where the flush
    /// or `securing` fails, or a source changed (FileError::ChangedWhileCopied) or cannot be
    /// removed, the move is undone (its copy removed, if it is still the copy) and returned.
    virtual std::vector<UnsettledMove> settleMoves(
        const std::function<std::error_code()>& securing) = 0;

    /// Moves or copies the listed file to `newName` in place of the file there. With `kept`, a
    /// place that `reserveTrash` made, the file at `newName` first goes into the trash (exactly
    /// that file: the result's `trashed` tells which went), then the listed file takes the
    /// name without replacing anything; should that fail, the old file comes back from the
    /// trash where its name is still free. Without `kept` (no trash can be had), the old file
    /// is replaced in one step. On any failure the listed file is as it was. A new file is told
    /// to `beforeNaming` (where given) before it takes its name.
    virtual Transferred replace(Transfer how, const std::string& listed, const std::string& newName,
                                const TrashedFile* kept, const BeforeNaming& beforeNaming) = 0;
    Transferred replace(Transfer how, const std::string& listed, const std::string& newName,
                        const TrashedFile* kept) {
        return replace(how, listed, newName, kept, {});
    }
    Transferred replace(Transfer how, const std::string& listed, const std::string& newName) {
        return replace(how, listed, newName, nullptr, {});
    }

    /// The absolute path of an open folder, as the system resolves it; filename_too_long where
    /// it is longer than a path may be.
    virtual Result<std::string> folderPath(FolderSide side) = 0;

    /// How the file system of one of the open folders tells its files apart.
    virtual FileNumbers fileNumbers(FolderSide side) = 0;

    /// What stands under `name` in a folder (the entry itself, a link not followed); an
    /// absolute `name` is taken as it is. May be called from another thread while the other
    /// calls go (a run looks at its next files meanwhile).
    virtual Result<FileIdentity> identify(FolderSide side, const std::string& name) = 0;

    /// Makes ready a place in the user's trash on the target's mount for the file now at
    /// `newName` in the target, with the note that says where it came from, so that a replace
    /// can be undone; gives where it will go and which file stands there now. The place is told
    /// to `beforeReserving` (where given) before anything of it is made. Fails when no trash
    /// there can be used.
    virtual Result<TrashedFile> reserveTrash(const std::string& newName,
                                             const BeforeReserving& beforeReserving) = 0;
    Result<TrashedFile> reserveTrash(const std::string& newName) {
        return reserveTrash(newName, {});
    }

    /// Where `reserveTrash` keeps replaced files.
    virtual KeptPlace keptPlace() const { return KeptPlace::Trash; }

    /// Takes back a place that `reserveTrash` made and that no file went into.
    virtual void dropTrashReservation(const TrashedFile& kept) = 0;

    /// Puts a file kept in the trash back under `listed` in the source folder, never
    /// replacing, if it is still the file that went there (FileError::NotTheSameFile
    /// otherwise); its note in the trash goes with it.
    virtual std::error_code restoreFromTrash(const TrashedFile& kept,
                                             const std::string& listed) = 0;

    /// Removes `listed` from the source folder if it is still `expected` (device, inode, size
    /// and modification time); FileError::NotTheSameFile when another file stands there.
    virtual std::error_code removeIfSame(const std::string& listed,
                                         const FileIdentity& expected) = 0;

    /// Whether `inSource` in the source folder and `inTarget` in the target hold the same
    /// bytes: no error when they do, FileError::NotTheSameFile when they differ, the system's
    /// error when either cannot be read.
    virtual std::error_code sameContent(const std::string& inSource,
                                        const std::string& inTarget) = 0;
};

}  // namespace plitvane
