/*
 * Carries out renames, copies, moves and removals between one source and one target folder, both
 * held open so that names are looked up relative to their descriptors. openFolders comes first: it
 * settles the descriptors, whether a plain rename can work and how each side tells files apart,
 * and later calls rely on these. A copy is built by writeCopy without its final name, then gets it
 * from nameCopy. removeHeld compares identities before it unlinks. Copying, temporary names and
 * the trash are left to members that share the same calls object.
 */
#include "platform/posix/file_functions_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/posix/descriptor_posix.h"
#include "platform/posix/directory_reader_posix.h"
#include "platform/posix/plain_io_posix.h"
#include "platform/posix/rename_without_replacing.h"
#include "platform/posix/target_folder_posix.h"

namespace plitvane {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// What tells the mount of an open folder: its mount id, else (an old kernel) its device.
std::uint64_t mountKeyOf(PosixCalls& calls, int folder) {
    std::uint64_t mount = 0;
    if (calls.mountOf(folder, "", AT_EMPTY_PATH, &mount) == 0) {
        return mount;
    }
    struct stat st;
    return calls.fileStat(folder, &st) == 0 ? static_cast<std::uint64_t>(st.st_dev) : 0;
}

}  // namespace

// Needs m_ownCalls to be declared ahead of m_copier, whose constructor already makes system calls
// through it to read the process's mask.
PosixFileFunctions::PosixFileFunctions() : PosixFileFunctions(m_ownCalls) {}

PosixFileFunctions::PosixFileFunctions(PosixCalls& calls)
    : m_calls(calls),
      m_names(calls),
      m_copier(calls, m_names),
      m_trash(calls, FreedesktopTrash::homeTrashFromEnvironment()) {}

PosixFileFunctions::~PosixFileFunctions() {
    settleMoves({});  // a source whose copy stands is not left beside it
    closeFolders();
}

void PosixFileFunctions::closeFolders() {
    for (int* fd : {&m_source, &m_target}) {
        if (*fd >= 0) {
            m_calls.close(*fd);
            *fd = -1;
        }
    }
}

FolderOpening PosixFileFunctions::openFolders(const std::string& sourceFolder,
                                              const std::string& targetFolder) {
    // Moves that still wait belong to the folders open until now, so they are settled before those
    // descriptors are closed.
    settleMoves({});
    closeFolders();
    // The error is taken before closeFolders runs, since a close may change errno.
    const auto failed = [this](FolderSide side) {
        const FolderOpening opening{lastError(), side};
        closeFolders();
        return opening;
    };
    m_source = m_calls.openAt(AT_FDCWD, sourceFolder.c_str(), kFolderFlags, 0);
    if (m_source < 0) {
        return failed(FolderSide::Source);
    }
    m_target = m_calls.openAt(AT_FDCWD, targetFolder.c_str(), kFolderFlags, 0);
    if (m_target < 0) {
        return failed(FolderSide::Target);
    }
    struct stat source;
    struct stat folder;
    if (m_calls.fileStat(m_source, &source) != 0 || m_calls.fileStat(m_target, &folder) != 0) {
        return failed(FolderSide::Source);
    }
    if (sameFile(source, folder)) {
        // The source folder, perhaps through a bind mount: across mounts a rename would copy.
        m_calls.close(m_target);
        // Opening "." relative to the source gives a descriptor on the source's own mount,
        // whatever path the target was named by.
        m_target = m_calls.openAt(m_source, ".", kFolderFlags, 0);
        if (m_target < 0) {
            return failed(FolderSide::Target);
        }
    }
    // Mounts are compared rather than devices because a rename across two mounts fails with EXDEV
    // even when both show the same file system. A folder and a bind mount of its subfolder share a
    // device but have different mount ids, so this is false for them and files must be copied.
    m_renamesWork = mountKeyOf(m_calls, m_source) == mountKeyOf(m_calls, m_target);
    m_sourceNumbers = fileNumbersOf(m_source);
    // One mount means one file system, so the source's answer holds for the target as well.
    m_targetNumbers = m_renamesWork ? m_sourceNumbers : fileNumbersOf(m_target);
    // `folder` still describes the target after the reopening above, because that was done only
    // for the same folder.
    m_copier.useFolders(m_source, m_target, folder, m_targetNumbers);
    return {};
}

Result<TargetFolder> PosixFileFunctions::readTargetFolder() {
    return readFolderEntries(m_target, m_source);
}

TargetTraits PosixFileFunctions::targetTraits() {
    return folderTraits(m_target, m_source);
}

// Tells what a rename of `listed` to `newName` would meet. The order matters: the listed file
// itself and the file it links to are recognised before the general kinds, or they would pass for
// an unrelated file in the way.
TargetState PosixFileFunctions::examineTarget(const std::string& listed,
                                              const std::string& newName) {
    struct stat target;
    if (m_calls.statAt(m_target, newName.c_str(), &target, AT_SYMLINK_NOFOLLOW) != 0) {
        // Only ENOENT proves that the name is free; any other failure, such as a denied search,
        // leaves the state unknown.
        return errno == ENOENT ? TargetState{TargetKind::Absent}
                               : TargetState{TargetKind::Unknown, lastError()};
    }
    struct stat source;
    if (m_calls.statAt(m_source, listed.c_str(), &source, AT_SYMLINK_NOFOLLOW) != 0) {
        return {TargetKind::Unknown, lastError()};
    }
    // On a file system that ignores case, "a.txt" to be renamed "A.txt" finds itself here; so does
    // another hard link to the listed file.
    if (sameFile(target, source)) {
        return {TargetKind::ListedFile};
    }
    struct stat pointee;
    // With a link "a" that points to "b" and the new name "b", replacing would destroy the very
    // file the link leads to. The stat without AT_SYMLINK_NOFOLLOW follows the link to find this
    // out.
    if (S_ISLNK(source.st_mode) && m_calls.statAt(m_source, listed.c_str(), &pointee, 0) == 0 &&
        sameFile(pointee, target)) {
        return {TargetKind::LinkTarget};
    }
    if (S_ISLNK(target.st_mode)) {
        // A link counts as what it points to; a dangling link is an entry all the same.
        const bool toFolder =
            m_calls.statAt(m_target, newName.c_str(), &pointee, 0) == 0 && S_ISDIR(pointee.st_mode);
        return {toFolder ? TargetKind::Folder : TargetKind::File};
    }
    return {S_ISDIR(target.st_mode) ? TargetKind::Folder : TargetKind::File};
}

std::error_code PosixFileFunctions::rename(const std::string& listed, const std::string& newName,
                                           Naming naming) {
    if (naming == Naming::WithoutReplacing) {
        return renameWithoutReplacing(m_calls, m_source, listed.c_str(), m_target, newName.c_str());
    }
    return m_calls.renameAt2(m_source, listed.c_str(), m_target, newName.c_str(), 0) == 0
               ? std::error_code()
               : lastError();
}

// An error return at any point drops `copy`, whose destructor closes and removes what was made so
// far. Only moves look for a symbolic link and carry it over as one; for the other uses
// FileCopier::write opens the name and so copies the content a link leads to.
Result<std::unique_ptr<UnnamedCopy>> PosixFileFunctions::writeCopy(const std::string& listed,
                                                                   CopyFor use) {
    auto copy = std::make_unique<PendingCopy>(m_calls, m_target);
    if (use == CopyFor::Move || use == CopyFor::MoveOver) {
        struct stat source;
        if (m_calls.statAt(m_source, listed.c_str(), &source, AT_SYMLINK_NOFOLLOW) != 0) {
            return lastError();
        }
        if (S_ISLNK(source.st_mode)) {
            if (use == CopyFor::MoveOver) {
                // A link is not put over a file on another file system.
                return make_error_code(std::errc::cross_device_link);
            }
            if (const std::error_code error = m_copier.writeLink(listed, source, *copy)) {
                return error;
            }
            return std::unique_ptr<UnnamedCopy>(std::move(copy));
        }
    }
    // These uses put the copy over an old file at once, so its data must be on disk before that. A
    // plain move is not flushed here: flushTargetFileSystem can do it for many copies together.
    const bool flush = use == CopyFor::Replace || use == CopyFor::MoveOver;
    if (const std::error_code error = m_copier.write(listed, *copy, flush)) {
        return error;
    }
    return std::unique_ptr<UnnamedCopy>(std::move(copy));
}

std::error_code PosixFileFunctions::nameCopy(UnnamedCopy& copy, const std::string& newName,
                                             Naming naming) {
    // The cast is unchecked, so `copy` must come from writeCopy, which makes nothing but
    // PendingCopy objects.
    auto& pending = static_cast<PendingCopy&>(copy);
    return naming == Naming::WithoutReplacing ? m_copier.nameWithoutReplacing(pending, newName)
                                              : m_copier.nameReplacing(pending, newName);
}

// The old file goes into the trash by a rename, which takes exactly the file at the name.
std::error_code PosixFileFunctions::keepAside(const std::string& newName, TrashedFile& went) {
    return m_trash.moveIn(m_target, newName, went);
}

// The replace did not happen: the old file goes back to its name where that is still free;
// else it stays in the trash with its note.
void PosixFileFunctions::putBack(const TrashedFile& went, const std::string& newName) {
    m_trash.restore(went, m_target, newName, fileNumbers(FolderSide::Target));
}

// Gives the file at `newName` a hidden hard link, so that its content outlives a replace of that
// name. An empty string is no error: it says that no second name was made, because nothing stands
// there or links cannot be had.
Result<std::string> PosixFileFunctions::keepSecondName(const std::string& newName) {
    std::string second = m_names.next();
    if (m_calls.linkAt(m_target, newName.c_str(), m_target, second.c_str(), 0) == 0) {
        return second;
    }
    const std::error_code error = lastError();
    if (error == std::errc::no_such_file_or_directory || linkUnavailable(error)) {
        return std::string();
    }
    return error;
}

// Renaming over the name puts the old file back in one step, without a moment in which the name is
// missing.
void PosixFileFunctions::restoreSecondName(const std::string& secondName,
                                           const std::string& newName) {
    m_calls.renameAt2(m_target, secondName.c_str(), m_target, newName.c_str(), 0);
}

// Syncing a file does not make its name durable; the folder that holds the entry has to be synced
// for that.
std::error_code PosixFileFunctions::flushTargetEntries() {
    return m_calls.sync(m_target) == 0 ? std::error_code() : lastError();
}

// One syncfs for all the copies of the moves that wait.
std::error_code PosixFileFunctions::flushTargetFileSystem() {
    return m_calls.syncFileSystem(m_target) == 0 ? std::error_code() : lastError();
}

// Known race: a file put at the name between the look and the removal is removed; no call
// removes a name only if it holds a given inode.
std::error_code PosixFileFunctions::removeIfStill(FolderSide side, const std::string& name,
                                                  const FileIdentity& expected, Sameness sameness) {
    // Compares as if file numbers were kept, whatever the folder's file system does; removeIfSame
    // goes by what was found for the source folder.
    return removeHeld(side, name, expected, sameness == Sameness::WholeIdentity, FileNumbers::Kept);
}

// Removes `name` from a folder only while it is `expected` (its whole identity, or only where
// it lives), as the folder's file system tells files apart.
std::error_code PosixFileFunctions::removeHeld(FolderSide side, const std::string& name,
                                               const FileIdentity& expected, bool wholeIdentity,
                                               FileNumbers numbers) {
    const Result<FileIdentity> found = identify(side, name);
    if (!found) {
        return found.error();
    }
    // stillTheSame asks for the whole identity, sameFile only for where the file lives, so the
    // latter accepts a file whose content has changed since.
    if (wholeIdentity ? !stillTheSame(numbers, *found, expected)
                      : !sameFile(numbers, *found, expected)) {
        return FileError::NotTheSameFile;
    }
    return m_calls.unlinkAt(folderOf(side), name.c_str()) == 0 ? std::error_code() : lastError();
}

// Signal 0 delivers nothing and only probes. ESRCH alone means gone: EPERM shows a live process of
// another user. The range test comes before the probe because a larger number would be cut by the
// cast and could name some other process. The process itself never counts as gone.
bool PosixFileFunctions::processGone(std::uint64_t pid) {
    const auto owner = static_cast<pid_t>(pid);
    return pid <= static_cast<std::uint64_t>(INT_MAX) && owner != m_calls.processId() &&
           m_calls.signalProcess(owner, 0) != 0 && errno == ESRCH;
}

bool PosixFileFunctions::removeTemporary(const std::string& name) {
    return m_calls.unlinkAt(m_target, name.c_str()) == 0;
}

// Reads the path from the open descriptor, so a folder renamed since openFolders is given with its
// present path.
Result<std::string> PosixFileFunctions::folderPath(FolderSide side) {
    const std::string link = "/proc/self/fd/" + std::to_string(folderOf(side));
    std::string path(PATH_MAX, '\0');
    const ssize_t length = m_calls.readLinkAt(AT_FDCWD, link.c_str(), path.data(), path.size());
    if (length < 0) {
        return lastError();
    }
    // readlink cuts a long path without an error, so a full buffer counts as cut: with a PATH_MAX
    // of 4096, a length of 4095 is accepted and 4096 refused. The buffer starts zeroed, so an
    // empty result fails the '/' test.
    if (static_cast<std::size_t>(length) >= path.size() || path.front() != '/') {
        // Cut short, or no path that leads there.
        return make_error_code(std::errc::filename_too_long);
    }
    path.resize(static_cast<std::size_t>(length));
    return path;
}

Result<FileIdentity> PosixFileFunctions::identify(FolderSide side, const std::string& name) {
    struct stat file;
    // A symbolic link is identified as itself, so a removal checks the entry that unlinkAt would
    // take and not the file it points to.
    if (m_calls.statAt(folderOf(side), name.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0) {
        return lastError();
    }
    return identityOf(file);
}

Result<TrashedFile> PosixFileFunctions::reserveTrash(const std::string& newName,
                                                     const BeforeReserving& beforeReserving) {
    const Result<std::string> folder = folderPath(FolderSide::Target);
    if (!folder) {
        return folder.error();
    }
    // The trash is given the folder's path besides its descriptor, which alone does not say where
    // the file came from.
    return m_trash.reserve(m_target, *folder, newName, beforeReserving);
}

void PosixFileFunctions::dropTrashReservation(const TrashedFile& kept) {
    m_trash.drop(kept);
}

std::error_code PosixFileFunctions::restoreFromTrash(const TrashedFile& kept,
                                                     const std::string& listed) {
    // An undo puts the file back into the source folder under its listed name, while putBack
    // returns it to the target; each passes the numbering of the folder it restores to.
    return m_trash.restore(kept, m_source, listed, fileNumbers(FolderSide::Source));
}

std::error_code PosixFileFunctions::removeIfSame(const std::string& listed,
                                                 const FileIdentity& expected) {
    return removeHeld(FolderSide::Source, listed, expected, true, fileNumbers(FolderSide::Source));
}

namespace {

class PosixFileReader final : public FileReader {
  public:
    // Takes over `fd`: the Descriptor member closes it when the reader goes.
    PosixFileReader(PosixCalls& calls, int fd) : m_file(calls, fd), m_calls(calls) {}

    Result<std::size_t> read(char* bytes, std::size_t length) override {
        ssize_t got = 0;
        // A signal that arrives before any byte is read gives EINTR, and the read is simply
        // repeated. The result may be shorter than `length`; 0 means the end of the file.
        while ((got = m_calls.read(m_file.get(), bytes, length)) < 0 && errno == EINTR) {
        }
        return got < 0 ? Result<std::size_t>(lastError()) : static_cast<std::size_t>(got);
    }

  private:
    Descriptor m_file;
    PosixCalls& m_calls;
};

}  // namespace

Result<std::unique_ptr<FileReader>> PosixFileFunctions::openToRead(FolderSide side,
                                                                   const std::string& name) {
    // O_NOFOLLOW makes the open fail on a symbolic link, and O_NONBLOCK keeps a FIFO without a
    // writer from blocking it.
    constexpr int kFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    const int fd = m_calls.openAt(folderOf(side), name.c_str(), kFlags, 0);
    if (fd < 0) {
        return lastError();
    }
    // The reader owns the descriptor before the stat, so the error return below closes it too.
    auto reader = std::make_unique<PosixFileReader>(m_calls, fd);
    struct stat st;
    if (m_calls.fileStat(fd, &st) != 0) {
        return lastError();
    }
    // Taken from the open descriptor and not from the name, so it describes the file that will be
    // read even if the name is given to another meanwhile. Other kinds still get a reader, and
    // `regular` tells the caller.
    reader->regular = S_ISREG(st.st_mode);
    reader->size = static_cast<std::uint64_t>(std::max<off_t>(st.st_size, 0));
    return std::unique_ptr<FileReader>(std::move(reader));
}

}  // namespace plitvane
