#include "platform/posix/file_functions_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/posix/directory_reader_posix.h"
#include "platform/posix/plain_io_posix.h"
#include "platform/posix/target_folder_posix.h"

namespace plitvane {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
constexpr std::string_view kTemporarySuffix = ".tmp";
// Copies go in pieces of this size, so that a request to stop is seen within a moment.
constexpr std::size_t kCopyPiece = std::size_t{64} << 20;

// An open descriptor, closed through the calls object when it goes.
class Descriptor {
  public:
    Descriptor(PosixCalls& calls, int fd) : m_calls(calls), m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) {
            m_calls.close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

  private:
    PosixCalls& m_calls;
    int m_fd;
};

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool sameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// What a copy checks to know that its source did not change while it was read.
bool unchangedSince(const struct stat& before, const struct stat& after) {
    return before.st_size == after.st_size && sameTime(before.st_mtim, after.st_mtim) &&
           sameTime(before.st_ctim, after.st_ctim);
}

// Errors by which copy_file_range says that it cannot serve this pair of files at all.
bool copyRangeUnavailable(int error) {
    return error == EXDEV || error == ENOSYS || error == EINVAL || error == EOPNOTSUPP ||
           error == EPERM;
}

// Errors by which open(O_TMPFILE) says that the file system has no unnamed files.
bool unnamedFilesUnavailable(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT;
}

// Errors by which a file system says that it keeps no extended attributes (of this kind).
bool attributesUnsupported(int error) {
    return error == ENOTSUP || error == EOPNOTSUPP;
}

// Attributes that only a privileged process may set: missing them is no failure, as with cp.
bool privilegedAttribute(std::string_view name) {
    return name.starts_with("security.") || name.starts_with("trusted.");
}

// The process of a temporary name of ours (".plitvane-PID-N.tmp"), or 0.
pid_t temporaryOwner(std::string_view name) {
    if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) {
        return 0;
    }
    name.remove_prefix(kTemporaryPrefix.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    return error == std::errc() && end < name.data() + name.size() && *end == '-' ? pid : 0;
}

// The process's file mode creation mask, read without changing it (umask() can only set it);
// nothing when the system does not tell.
std::optional<mode_t> processUmask(PosixCalls& calls) {
    const int fd = calls.openAt(AT_FDCWD, "/proc/self/status", O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) {
        return std::nullopt;
    }
    char text[4096];
    const ssize_t length = calls.read(fd, text, sizeof text - 1);
    calls.close(fd);
    const std::string_view status(text, static_cast<std::size_t>(std::max<ssize_t>(length, 0)));
    const std::size_t at = status.find("Umask:\t");
    mode_t mask = 0;
    if (at == std::string_view::npos ||
        std::from_chars(status.data() + at + 7, status.data() + status.size(), mask, 8).ec !=
            std::errc()) {
        return std::nullopt;
    }
    return mask;
}

// A file whose data may have holes: fewer blocks than its size needs.
bool maybeSparse(const struct stat& file) {
    return file.st_blocks * 512 < file.st_size;
}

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

struct PosixFileFunctions::PendingCopy {
    PendingCopy(PosixCalls& calls, int folder) : m_calls(calls), m_folder(folder) {}
    ~PendingCopy() {
        if (fd >= 0) {
            m_calls.close(fd);  // an unnamed file goes with its last descriptor
        }
        if (!temporaryName.empty() && !named) {
            m_calls.unlinkAt(m_folder, temporaryName.c_str());
        }
    }
    PendingCopy(const PendingCopy&) = delete;
    PendingCopy& operator=(const PendingCopy&) = delete;

    /// Closes the file now: a failing close can mean lost data.
    std::error_code close() {
        const int result = m_calls.close(fd);
        fd = -1;
        return result == 0 ? std::error_code() : lastError();
    }

    int fd = -1;
    std::string temporaryName;  // empty for an unnamed file
    bool named = false;         // the copy stands under its new name; nothing to clean up
    FileIdentity source;        // the listed file as it was read
    FileIdentity made;          // the copy, once complete

  private:
    PosixCalls& m_calls;
    int m_folder;
};

PosixFileFunctions::PosixFileFunctions() : PosixFileFunctions(m_ownCalls) {}

PosixFileFunctions::PosixFileFunctions(PosixCalls& calls)
    : m_calls(calls),
      m_umask(processUmask(calls)),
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
    settleMoves({});
    closeFolders();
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
        m_target = m_calls.openAt(m_source, ".", kFolderFlags, 0);
        if (m_target < 0) {
            return failed(FolderSide::Target);
        }
    }
    m_renamesWork = mountKeyOf(m_calls, m_source) == mountKeyOf(m_calls, m_target);
    m_cloneFails = false;
    m_emptyPathFails = m_calls.effectiveUser() != 0;  // it needs CAP_DAC_READ_SEARCH
    // A new file is the process's, its group the folder's where the folder says so.
    m_newOwner = m_calls.effectiveUser();
    m_newGroup = (folder.st_mode & S_ISGID) != 0 ? folder.st_gid : m_calls.effectiveGroup();
    return {};
}

int PosixFileFunctions::removeStaleTemporaries(const std::vector<std::string>& names) {
    int removed = 0;
    for (const std::string& name : names) {
        const pid_t owner = temporaryOwner(name);
        const bool ownerGone = owner > 0 && owner != m_calls.processId() &&
                               m_calls.signalProcess(owner, 0) != 0 && errno == ESRCH;
        if (ownerGone && m_calls.unlinkAt(m_target, name.c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

Result<TargetFolder> PosixFileFunctions::readTargetFolder() {
    return readFolderEntries(m_target, m_source);
}

TargetTraits PosixFileFunctions::targetTraits() {
    return folderTraits(m_target, m_source);
}

// Tries `attempt` (giving an error code) with fresh hidden temporary names while the name it got
// was taken; `name` is the last one tried.
template <typename Attempt>
std::error_code PosixFileFunctions::withFreeTemporaryName(std::string& name, Attempt attempt,
                                                          std::string_view suffix) {
    constexpr int kAttempts = 100;
    std::error_code error = make_error_code(std::errc::file_exists);
    for (int tried = 0; tried < kAttempts && error == std::errc::file_exists; ++tried) {
        name = nextTemporaryName(suffix);
        error = attempt(name);
    }
    return error;
}

TargetState PosixFileFunctions::examineTarget(const std::string& listed,
                                              const std::string& newName) {
    struct stat target;
    if (m_calls.statAt(m_target, newName.c_str(), &target, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? TargetState{TargetKind::Absent}
                               : TargetState{TargetKind::Unknown, lastError()};
    }
    struct stat source;
    if (m_calls.statAt(m_source, listed.c_str(), &source, AT_SYMLINK_NOFOLLOW) != 0) {
        return {TargetKind::Unknown, lastError()};
    }
    if (sameFile(target, source)) {
        return {TargetKind::ListedFile};
    }
    struct stat pointee;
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

Transferred PosixFileFunctions::transfer(Transfer how, const std::string& listed,
                                         const std::string& newName) {
    if (how == Transfer::Copy) {
        return copyToNewName(listed, newName);
    }
    return moveWithoutReplacing(listed, newName);
}

Transferred PosixFileFunctions::moveWithoutReplacing(const std::string& listed,
                                                     const std::string& newName) {
    const std::error_code error =
        renameWithoutReplacing(m_calls, m_source, listed.c_str(), m_target, newName.c_str());
    return error == std::errc::cross_device_link ? moveAcrossFileSystems(listed, newName)
                                                 : Transferred{error};
}

Transferred PosixFileFunctions::moveAcrossFileSystems(const std::string& listed,
                                                      const std::string& newName) {
    struct stat source;
    if (m_calls.statAt(m_source, listed.c_str(), &source, AT_SYMLINK_NOFOLLOW) != 0) {
        return {lastError()};
    }
    if (S_ISLNK(source.st_mode)) {
        return moveLinkAcrossFileSystems(listed, newName, source);
    }
    PendingCopy copy(m_calls, m_target);
    if (const std::error_code error = writeCopy(listed, copy, false)) {
        return {error};
    }
    if (const std::error_code error = nameWithoutReplacing(copy, newName)) {
        return {error};
    }
    removeSourceLater(listed, newName, source.st_size, copy.source, copy.made);
    return {.error = {}, .made = copy.made};
}

// A symbolic link moves as a link to the same place, under a hidden name first.
Transferred PosixFileFunctions::moveLinkAcrossFileSystems(const std::string& listed,
                                                          const std::string& newName,
                                                          const struct stat& link) {
    std::string target(static_cast<std::size_t>(std::max<off_t>(link.st_size, 0)) + 1, '\0');
    const ssize_t length =
        m_calls.readLinkAt(m_source, listed.c_str(), target.data(), target.size());
    if (length < 0) {
        return {lastError()};
    }
    if (static_cast<std::size_t>(length) >= target.size()) {
        return {FileError::ChangedWhileCopied};  // the link was changed since it was looked at
    }
    target.resize(static_cast<std::size_t>(length));
    std::string temporary;
    if (const std::error_code error = withFreeTemporaryName(
            temporary,
            [&](const std::string& name) {
                return m_calls.symlinkAt(target.c_str(), m_target, name.c_str()) == 0
                           ? std::error_code()
                           : lastError();
            },
            kTemporarySuffix)) {
        return {error};
    }
    const auto dropTemporary = [&](std::error_code error) {
        m_calls.unlinkAt(m_target, temporary.c_str());
        return Transferred{error};
    };
    if (m_calls.changeOwnerAt(m_target, temporary.c_str(), link.st_uid, link.st_gid,
                              AT_SYMLINK_NOFOLLOW) != 0 &&
        (errno != EPERM || m_calls.effectiveUser() == 0)) {
        return dropTemporary(lastError());
    }
    const struct timespec times[2] = {link.st_atim, link.st_mtim};
    struct stat copied;
    if (m_calls.setTimesAt(m_target, temporary.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0 ||
        m_calls.statAt(m_target, temporary.c_str(), &copied, AT_SYMLINK_NOFOLLOW) != 0) {
        return dropTemporary(lastError());
    }
    if (const std::error_code error = renameWithoutReplacing(m_calls, m_target, temporary.c_str(),
                                                             m_target, newName.c_str())) {
        return dropTemporary(error);
    }
    removeSourceLater(listed, newName, 0, identityOf(link), identityOf(copied));
    return {.error = {}, .made = identityOf(copied)};
}

void PosixFileFunctions::removeSourceLater(const std::string& listed, const std::string& newName,
                                           off_t size, const FileIdentity& source,
                                           const FileIdentity& made) {
    m_unsettled.push_back(
        {.listed = listed, .newName = newName, .error = {}, .source = source, .made = made});
    m_unsettledBytes += static_cast<std::uint64_t>(std::max<off_t>(size, 0));
}

bool PosixFileFunctions::settleDue() const {
    constexpr std::size_t kMovesPerFlush = 256;
    constexpr std::uint64_t kBytesPerFlush = std::uint64_t{512} << 20;
    return m_unsettled.size() >= kMovesPerFlush || m_unsettledBytes >= kBytesPerFlush;
}

// Removes the listed name only while it holds the very file that was copied: a name that
// another file took meanwhile (a file that this run moved there, one that someone wrote) is
// never removed. A source that is gone already leaves nothing to remove. Known race: a file
// put at the name between the look and the removal is removed; no call removes a name only
// if it holds a given inode.
std::error_code PosixFileFunctions::removeSourceIfSame(const std::string& listed,
                                                       const FileIdentity& source) {
    struct stat now;
    if (m_calls.statAt(m_source, listed.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? std::error_code() : lastError();
    }
    if (identityOf(now) != source) {
        return FileError::ChangedWhileCopied;
    }
    return m_calls.unlinkAt(m_source, listed.c_str()) == 0 ? std::error_code() : lastError();
}

// Takes back a copy that this program named, where the name still holds it.
void PosixFileFunctions::removeCopyIfSame(const std::string& newName, const FileIdentity& made) {
    struct stat now;
    if (m_calls.statAt(m_target, newName.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        identityOf(now).sameInode(made)) {
        m_calls.unlinkAt(m_target, newName.c_str());
    }
}

// The copies stand under their new names: once they and their folder entries are on stable
// storage (one syncfs for them all), the sources go. Where either fails, the copy goes
// instead, and the source stays.
std::vector<UnsettledMove> PosixFileFunctions::settleMoves(
    const std::function<std::error_code()>& securing) {
    std::vector<UnsettledMove> failed;
    if (m_unsettled.empty()) {
        return failed;
    }
    std::error_code flushError =
        m_calls.syncFileSystem(m_target) == 0 ? std::error_code() : lastError();
    if (!flushError && securing) {
        flushError = securing();
    }
    for (UnsettledMove& move : m_unsettled) {
        const std::error_code error =
            flushError ? flushError : removeSourceIfSame(move.listed, move.source);
        if (error) {
            removeCopyIfSame(move.newName, move.made);
            move.error = error;
            failed.push_back(std::move(move));
        }
    }
    m_unsettled.clear();
    m_unsettledBytes = 0;
    return failed;
}

Transferred PosixFileFunctions::replace(Transfer how, const std::string& listed,
                                        const std::string& newName, const TrashedFile* kept) {
    return kept != nullptr ? replaceKeepingOld(how, listed, newName, *kept)
                           : Transferred{replaceForGood(how, listed, newName)};
}

// The old file goes into the trash by a rename, which takes exactly the file at the name, and
// the new one takes the name by a call that never replaces: a file written at the name in
// between is neither lost nor put in the trash unasked. A copy is made ready first, so that
// the name stands empty only for a moment.
Transferred PosixFileFunctions::replaceKeepingOld(Transfer how, const std::string& listed,
                                                  const std::string& newName,
                                                  const TrashedFile& kept) {
    TrashedFile went = kept;
    if (how == Transfer::Move && m_renamesWork) {
        if (const std::error_code error = m_trash.moveIn(m_target, newName, went)) {
            return {error};
        }
        const std::error_code error =
            renameWithoutReplacing(m_calls, m_source, listed.c_str(), m_target, newName.c_str());
        if (error) {
            putBackFromTrash(newName, went);
        }
        return {.error = error, .made = {}, .trashed = went.identity};
    }
    PendingCopy copy(m_calls, m_target);
    if (const std::error_code error = writeCopy(listed, copy, true)) {
        return {error};
    }
    if (const std::error_code error = m_trash.moveIn(m_target, newName, went)) {
        return {error};
    }
    std::error_code error = nameWithoutReplacing(copy, newName);
    if (!error && how == Transfer::Move) {
        // The copy and its name reach the disk before the source goes.
        error = m_calls.sync(m_target) == 0 ? std::error_code() : lastError();
        if (!error) {
            error = removeSourceIfSame(listed, copy.source);
        }
        if (error) {
            removeCopyIfSame(newName, copy.made);
        }
    }
    if (error) {
        putBackFromTrash(newName, went);
        return {error};
    }
    return {.error = {}, .made = copy.made, .trashed = went.identity};
}

// The replace did not happen: the old file goes back to its name where that is still free;
// else it stays in the trash with its note.
void PosixFileFunctions::putBackFromTrash(const std::string& newName, const TrashedFile& kept) {
    m_trash.restore(kept, m_target, newName);
}

// Where no trash can keep the old file: a rename over it within one file system, which
// replaces it in one step.
std::error_code PosixFileFunctions::replaceForGood(Transfer how, const std::string& listed,
                                                   const std::string& newName) {
    if (how == Transfer::Move) {
        if (m_calls.renameAt2(m_source, listed.c_str(), m_target, newName.c_str(), 0) == 0) {
            return {};
        }
        if (errno != EXDEV) {
            return lastError();
        }
        struct stat source;
        if (m_calls.statAt(m_source, listed.c_str(), &source, AT_SYMLINK_NOFOLLOW) != 0) {
            return lastError();
        }
        if (S_ISLNK(source.st_mode)) {
            // A link is not put over a file on another file system.
            return make_error_code(std::errc::cross_device_link);
        }
    }
    return replaceByCopy(how, listed, newName);
}

// A complete, flushed copy under a hidden temporary name is renamed over the target, which
// replaces it in one step. A move then removes its source; should that fail, the old target,
// kept meanwhile under a second name, is put back. Limit: where the target's file system has
// no hard links, there is no second name, and a source that cannot be removed at that last
// step leaves the copy in the old target's place beside the source.
std::error_code PosixFileFunctions::replaceByCopy(Transfer how, const std::string& listed,
                                                  const std::string& newName) {
    PendingCopy copy(m_calls, m_target);
    if (const std::error_code error = writeCopy(listed, copy, true)) {
        return error;
    }
    if (copy.temporaryName.empty()) {
        // An unnamed copy gets a hidden name first: only a name can be renamed over another.
        std::string name;
        if (const std::error_code error = withFreeTemporaryName(
                name, [&](const std::string& tried) { return linkUnnamed(copy.fd, tried); },
                kTemporarySuffix)) {
            return error;
        }
        copy.temporaryName = name;
    }
    std::string backup;
    if (how == Transfer::Move) {
        backup = nextTemporaryName(kTemporarySuffix);
        if (m_calls.linkAt(m_target, newName.c_str(), m_target, backup.c_str(), 0) != 0) {
            const std::error_code error = lastError();
            backup.clear();
            if (error != std::errc::no_such_file_or_directory && !linkUnavailable(error)) {
                return error;
            }
        }
    }
    auto dropBackup = [&] {
        if (!backup.empty()) {
            m_calls.unlinkAt(m_target, backup.c_str());
        }
    };
    if (m_calls.renameAt2(m_target, copy.temporaryName.c_str(), m_target, newName.c_str(), 0) !=
        0) {
        const std::error_code error = lastError();
        dropBackup();
        return error;
    }
    copy.named = true;
    if (how == Transfer::Move &&
        (m_calls.sync(m_target) != 0 || m_calls.unlinkAt(m_source, listed.c_str()) != 0)) {
        const std::error_code error = lastError();
        if (!backup.empty()) {
            m_calls.renameAt2(m_target, backup.c_str(), m_target, newName.c_str(), 0);
        }
        return error;
    }
    dropBackup();
    return {};
}

Transferred PosixFileFunctions::copyToNewName(const std::string& listed,
                                              const std::string& newName) {
    PendingCopy copy(m_calls, m_target);
    if (const std::error_code error = writeCopy(listed, copy, false)) {
        return {error};
    }
    if (const std::error_code error = nameWithoutReplacing(copy, newName)) {
        return {error};
    }
    return {.error = {}, .made = copy.made};
}

// The listed file's content and metadata into a new file that no name shows yet; flushed when
// asked (a replace, which removes the old file at once).
std::error_code PosixFileFunctions::writeCopy(const std::string& listed, PendingCopy& copy,
                                              bool flush) {
    // O_NONBLOCK: a FIFO put at the listed name must not block the run.
    Descriptor in(m_calls,
                  m_calls.openAt(m_source, listed.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0));
    if (!in.valid()) {
        return lastError();
    }
    struct stat before;
    if (m_calls.fileStat(in.get(), &before) != 0) {
        return lastError();
    }
    if (!S_ISREG(before.st_mode)) {
        return FileError::NotRegularFile;
    }
    const mode_t mode = before.st_mode & 0777;
    copy.fd = m_calls.openUnnamed(m_target, mode);
    if (copy.fd < 0 && unnamedFilesUnavailable(errno)) {
        std::string name;
        const std::error_code error = withFreeTemporaryName(
            name,
            [&](const std::string& tried) {
                copy.fd = m_calls.openAt(m_target, tried.c_str(),
                                         O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
                return copy.fd >= 0 ? std::error_code() : lastError();
            },
            kTemporarySuffix);
        if (error) {
            return error;
        }
        copy.temporaryName = name;
    }
    if (copy.fd < 0) {
        return lastError();
    }
    if (const std::error_code error = copyContent(in.get(), copy.fd, before)) {
        return error;
    }
    if (const std::error_code error = copyMetadata(in.get(), copy.fd, before)) {
        return error;
    }
    if (flush && m_calls.sync(copy.fd) != 0) {
        return lastError();
    }
    struct stat after;
    struct stat made;
    if (m_calls.fileStat(in.get(), &after) != 0 || m_calls.fileStat(copy.fd, &made) != 0) {
        return lastError();
    }
    copy.source = identityOf(before);
    copy.made = identityOf(made);
    return unchangedSince(before, after) ? std::error_code()
                                         : make_error_code(FileError::ChangedWhileCopied);
}

// Gives the finished copy its name, never replacing what stands there.
std::error_code PosixFileFunctions::nameWithoutReplacing(PendingCopy& copy,
                                                         const std::string& newName) {
    if (copy.temporaryName.empty()) {
        if (const std::error_code error = linkUnnamed(copy.fd, newName)) {
            return error;
        }
    } else {
        if (const std::error_code error = copy.close()) {
            return error;
        }
        if (const std::error_code error = renameWithoutReplacing(
                m_calls, m_target, copy.temporaryName.c_str(), m_target, newName.c_str())) {
            return error;
        }
    }
    copy.named = true;
    return {};
}

// Gives an unnamed file a name in the target, never replacing: by its descriptor where this
// process may (AT_EMPTY_PATH), else by its /proc path.
std::error_code PosixFileFunctions::linkUnnamed(int fd, const std::string& name) {
    if (!m_emptyPathFails) {
        if (m_calls.linkAt(fd, "", m_target, name.c_str(), AT_EMPTY_PATH) == 0) {
            return {};
        }
        if (errno != EPERM && errno != ENOENT && errno != EINVAL) {
            return lastError();
        }
        m_emptyPathFails = true;
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    return m_calls.linkAt(AT_FDCWD, path.c_str(), m_target, name.c_str(), AT_SYMLINK_FOLLOW) == 0
               ? std::error_code()
               : lastError();
}

std::string PosixFileFunctions::nextTemporaryName(std::string_view suffix) {
    // Hidden, so that no file list shows it while it lives; the process id tells a later run
    // whether its maker is gone.
    return std::string(kTemporaryPrefix) + std::to_string(m_calls.processId()) + "-" +
           std::to_string(++m_temporaryCount) + std::string(suffix);
}

Result<std::string> PosixFileFunctions::folderPath(FolderSide side) {
    const std::string link = "/proc/self/fd/" + std::to_string(folderOf(side));
    std::string path(PATH_MAX, '\0');
    const ssize_t length = m_calls.readLinkAt(AT_FDCWD, link.c_str(), path.data(), path.size());
    if (length < 0) {
        return lastError();
    }
    if (static_cast<std::size_t>(length) >= path.size() || path.front() != '/') {
        // Cut short, or no path that leads there.
        return make_error_code(std::errc::filename_too_long);
    }
    path.resize(static_cast<std::size_t>(length));
    return path;
}

Result<FileIdentity> PosixFileFunctions::identify(FolderSide side, const std::string& name) {
    struct stat file;
    if (m_calls.statAt(folderOf(side), name.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0) {
        return lastError();
    }
    return identityOf(file);
}

Result<TrashedFile> PosixFileFunctions::reserveTrash(const std::string& newName) {
    const Result<std::string> folder = folderPath(FolderSide::Target);
    if (!folder) {
        return folder.error();
    }
    return m_trash.reserve(m_target, *folder, newName);
}

void PosixFileFunctions::dropTrashReservation(const TrashedFile& kept) {
    m_trash.drop(kept);
}

std::error_code PosixFileFunctions::restoreFromTrash(const TrashedFile& kept,
                                                     const std::string& listed) {
    return m_trash.restore(kept, m_source, listed);
}

std::error_code PosixFileFunctions::removeIfSame(const std::string& listed,
                                                 const FileIdentity& expected) {
    const Result<FileIdentity> found = identify(FolderSide::Source, listed);
    if (!found) {
        return found.error();
    }
    if (*found != expected) {
        return FileError::NotTheSameFile;
    }
    return m_calls.unlinkAt(m_source, listed.c_str()) == 0 ? std::error_code() : lastError();
}

std::error_code PosixFileFunctions::sameContent(const std::string& inSource,
                                                const std::string& inTarget) {
    constexpr int kFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    Descriptor first(m_calls, m_calls.openAt(m_source, inSource.c_str(), kFlags, 0));
    Descriptor second(m_calls, m_calls.openAt(m_target, inTarget.c_str(), kFlags, 0));
    if (!first.valid() || !second.valid()) {
        return lastError();
    }
    struct stat a;
    struct stat b;
    if (m_calls.fileStat(first.get(), &a) != 0 || m_calls.fileStat(second.get(), &b) != 0) {
        return lastError();
    }
    if (!S_ISREG(a.st_mode) || !S_ISREG(b.st_mode) || a.st_size != b.st_size) {
        return FileError::NotTheSameFile;
    }
    constexpr std::size_t kBuffer = std::size_t{64} * 1024;
    const auto one = std::make_unique_for_overwrite<char[]>(kBuffer);
    const auto other = std::make_unique_for_overwrite<char[]>(kBuffer);
    for (;;) {
        const ssize_t got = m_calls.read(first.get(), one.get(), kBuffer);
        if (got < 0) {
            return lastError();
        }
        for (ssize_t compared = 0; compared < got;) {
            const ssize_t read =
                m_calls.read(second.get(), other.get(), static_cast<std::size_t>(got - compared));
            if (read < 0) {
                return lastError();
            }
            if (read == 0 || std::memcmp(one.get() + compared, other.get(),
                                         static_cast<std::size_t>(read)) != 0) {
                return FileError::NotTheSameFile;
            }
            compared += read;
        }
        if (got == 0) {
            char extra = 0;
            return m_calls.read(second.get(), &extra, 1) == 0
                       ? std::error_code()
                       : make_error_code(FileError::NotTheSameFile);
        }
    }
}

// Shares the blocks where the file system can (FICLONE); else copies the source's data and
// leaves its holes as holes. A source that says it has no size (a pseudo file) is read to its
// end; any other is copied up to the size it had when opened.
std::error_code PosixFileFunctions::copyContent(int in, int out, const struct stat& source) {
    if (!m_cloneFails) {
        if (m_calls.cloneFile(out, in) == 0) {
            return {};
        }
        m_cloneFails = true;  // not between these folders: not asked again
    }
    const off_t size = source.st_size;
    if (size == 0) {
        return copyByReading(in, out, -1);
    }
    if (!maybeSparse(source)) {
        return copyRange(in, out, 0, size);
    }
    for (off_t at = 0; at < size;) {
        const off_t data = m_calls.seek(in, at, SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO) {
                break;  // only a hole is left
            }
            if (errno != EINVAL && errno != EOPNOTSUPP) {
                return lastError();
            }
            if (const std::error_code error =
                    copyRange(in, out, at, size)) {  // no holes known here
                return error;
            }
            break;
        }
        const off_t hole = m_calls.seek(in, data, SEEK_HOLE);
        const off_t end = hole < 0 ? size : std::min(hole, size);
        if (data >= end) {
            break;
        }
        if (const std::error_code error = copyRange(in, out, data, end)) {
            return error;
        }
        at = end;
    }
    // A hole at the end has no data to write: the size makes it.
    return m_calls.truncate(out, size) == 0 ? std::error_code() : lastError();
}

// Bytes [begin, end) of `in` to the same place in `out`: copy_file_range first (the kernel
// copies), read and write where it cannot serve these two files.
std::error_code PosixFileFunctions::copyRange(int in, int out, off_t begin, off_t end) {
    // Both files are new to this copy: at 0 they stand at the start already.
    if (begin != 0 &&
        (m_calls.seek(in, begin, SEEK_SET) < 0 || m_calls.seek(out, begin, SEEK_SET) < 0)) {
        return lastError();
    }
    off_t at = begin;
    while (at < end) {
        if (stopRequested()) {
            return make_error_code(std::errc::operation_canceled);
        }
        const auto piece = static_cast<std::size_t>(std::min<off_t>(end - at, kCopyPiece));
        const ssize_t copied = m_calls.copyFileRange(in, out, piece);
        if (copied > 0) {
            at += copied;
            continue;
        }
        if (copied == 0) {
            return FileError::ChangedWhileCopied;  // the source ended early: it was cut meanwhile
        }
        if (errno == EINTR) {
            continue;
        }
        if (!copyRangeUnavailable(errno)) {
            return lastError();
        }
        break;
    }
    return copyByReading(in, out, end - at);
}

// Reads and writes `length` bytes, or to the end of `in` where `length` is negative (files
// that say they hold nothing: pseudo files hold text all the same). A source that ends before
// `length` was cut while it was copied.
std::error_code PosixFileFunctions::copyByReading(int in, int out, off_t length) {
    constexpr std::size_t kBuffer = std::size_t{128} * 1024;
    const auto buffer = std::make_unique_for_overwrite<char[]>(kBuffer);
    for (off_t copied = 0; length < 0 || copied < length;) {
        if (stopRequested()) {
            return make_error_code(std::errc::operation_canceled);
        }
        const auto wanted =
            length < 0 ? kBuffer
                       : static_cast<std::size_t>(std::min<off_t>(length - copied, kBuffer));
        const ssize_t got = m_calls.read(in, buffer.get(), wanted);
        if (got == 0) {
            return length < 0 ? std::error_code() : make_error_code(FileError::ChangedWhileCopied);
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return lastError();
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put =
                m_calls.write(out, buffer.get() + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return lastError();
            }
            done += put;
        }
        copied += got;
    }
    return {};
}

// What mv and cp -a keep: extended attributes (POSIX ACLs among them), owner and group where
// permitted, every permission bit, access and modification times to the nanosecond. Owner
// and group that cannot be kept are no failure for others than root, as with cp -p; the
// set-user and set-group bits are then dropped.
std::error_code PosixFileFunctions::copyMetadata(int in, int out, const struct stat& source) {
    if (const std::error_code error = copyExtendedAttributes(in, out)) {
        return error;
    }
    mode_t mode = source.st_mode & 07777;
    const bool ownedAsSource = source.st_uid == m_newOwner && source.st_gid == m_newGroup;
    if (!ownedAsSource && m_calls.changeOwner(out, source.st_uid, source.st_gid) != 0) {
        if (errno != EPERM || m_calls.effectiveUser() == 0) {
            return lastError();
        }
        mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
    }
    // The copy was made with the source's permission bits: set them again only where the mask
    // took some away, or bits beyond them are wanted.
    const bool modeKept = m_umask && (mode & ~*m_umask) == mode && (mode & ~0777u) == 0;
    if (!modeKept && m_calls.changeMode(out, mode) != 0) {
        return lastError();
    }
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    return m_calls.setTimes(out, times) == 0 ? std::error_code() : lastError();
}

std::error_code PosixFileFunctions::copyExtendedAttributes(int in, int out) {
    const ssize_t listSize = m_calls.listXattrs(in, nullptr, 0);
    if (listSize <= 0) {
        return listSize == 0 || attributesUnsupported(errno) ? std::error_code() : lastError();
    }
    std::string names(static_cast<std::size_t>(listSize), '\0');
    const ssize_t listed = m_calls.listXattrs(in, names.data(), names.size());
    if (listed < 0) {
        return lastError();
    }
    names.resize(static_cast<std::size_t>(listed));
    std::string value;
    for (std::size_t at = 0; at < names.size();) {
        const std::string name(names.c_str() + at);
        at += name.size() + 1;
        const ssize_t valueSize = m_calls.getXattr(in, name.c_str(), nullptr, 0);
        if (valueSize < 0) {
            if (errno == ENODATA) {
                continue;  // gone since it was listed
            }
            return lastError();
        }
        value.resize(static_cast<std::size_t>(valueSize));
        const ssize_t got = m_calls.getXattr(in, name.c_str(), value.data(), value.size());
        if (got < 0) {
            return lastError();
        }
        if (m_calls.setXattr(out, name.c_str(), value.data(), static_cast<std::size_t>(got)) != 0) {
            const bool excused = attributesUnsupported(errno) ||
                                 ((errno == EPERM || errno == EACCES) && privilegedAttribute(name));
            if (!excused) {
                return lastError();
            }
        }
    }
    return {};
}

}  // namespace plitvane
