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
    m_sourceNumbers = fileNumbersOf(m_source);
    m_targetNumbers = m_renamesWork ? m_sourceNumbers : fileNumbersOf(m_target);
    m_copier.useFolders(m_source, m_target, folder, m_targetNumbers);
    return {};
}

int PosixFileFunctions::removeStaleTemporaries(const std::vector<std::string>& names) {
    int removed = 0;
    for (const std::string& name : names) {
        const pid_t owner = TemporaryNames::ownerOf(name);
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
                                         const std::string& newName,
                                         const BeforeNaming& beforeNaming) {
    if (how == Transfer::Copy) {
        return copyToNewName(listed, newName, beforeNaming);
    }
    return moveWithoutReplacing(listed, newName, beforeNaming);
}

Transferred PosixFileFunctions::moveWithoutReplacing(const std::string& listed,
                                                     const std::string& newName,
                                                     const BeforeNaming& beforeNaming) {
    const std::error_code error =
        renameWithoutReplacing(m_calls, m_source, listed.c_str(), m_target, newName.c_str());
    // Tested only on failure: comparing an error_code to a condition asks its category.
    return error && error == std::errc::cross_device_link
               ? moveAcrossFileSystems(listed, newName, beforeNaming)
               : Transferred{error};
}

Transferred PosixFileFunctions::moveAcrossFileSystems(const std::string& listed,
                                                      const std::string& newName,
                                                      const BeforeNaming& beforeNaming) {
    struct stat source;
    if (m_calls.statAt(m_source, listed.c_str(), &source, AT_SYMLINK_NOFOLLOW) != 0) {
        return {lastError()};
    }
    if (S_ISLNK(source.st_mode)) {
        return moveLinkAcrossFileSystems(listed, newName, source, beforeNaming);
    }
    PendingCopy copy(m_calls, m_target);
    if (const std::error_code error = m_copier.write(listed, copy, false)) {
        return {error};
    }
    if (const std::error_code error = m_copier.nameWithoutReplacing(copy, newName, beforeNaming)) {
        return {error};
    }
    removeSourceLater(listed, newName, source.st_size, copy.source, copy.made);
    return {.error = {}, .made = copy.made, .sourceWaits = true};
}

// A symbolic link moves as a link to the same place, under a hidden name first.
Transferred PosixFileFunctions::moveLinkAcrossFileSystems(const std::string& listed,
                                                          const std::string& newName,
                                                          const struct stat& link,
                                                          const BeforeNaming& beforeNaming) {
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
    if (const std::error_code error = m_names.withFreeName(temporary, [&](const std::string& name) {
            return m_calls.symlinkAt(target.c_str(), m_target, name.c_str()) == 0
                       ? std::error_code()
                       : lastError();
        })) {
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
    if (const std::error_code error = tellBeforeNaming(beforeNaming, identityOf(copied))) {
        return dropTemporary(error);
    }
    if (const std::error_code error = renameWithoutReplacing(m_calls, m_target, temporary.c_str(),
                                                             m_target, newName.c_str())) {
        return dropTemporary(error);
    }
    removeSourceLater(listed, newName, 0, identityOf(link), identityOf(copied));
    return {.error = {}, .made = identityOf(copied), .sourceWaits = true};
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
                                        const std::string& newName, const TrashedFile* kept,
                                        const BeforeNaming& beforeNaming) {
    return kept != nullptr ? replaceKeepingOld(how, listed, newName, *kept, beforeNaming)
                           : replaceForGood(how, listed, newName, beforeNaming);
}

// The old file goes into the trash by a rename, which takes exactly the file at the name, and
// the new one takes the name by a call that never replaces: a file written at the name in
// between is neither lost nor put in the trash unasked. A copy is made ready first, so that
// the name stands empty only for a moment.
Transferred PosixFileFunctions::replaceKeepingOld(Transfer how, const std::string& listed,
                                                  const std::string& newName,
                                                  const TrashedFile& kept,
                                                  const BeforeNaming& beforeNaming) {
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
    if (const std::error_code error = m_copier.write(listed, copy, true)) {
        return {error};
    }
    if (const std::error_code error = m_trash.moveIn(m_target, newName, went)) {
        return {error};
    }
    std::error_code error = m_copier.nameWithoutReplacing(copy, newName, beforeNaming);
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
    m_trash.restore(kept, m_target, newName, fileNumbers(FolderSide::Target));
}

// Where no trash can keep the old file: a rename over it within one file system, which
// replaces it in one step.
Transferred PosixFileFunctions::replaceForGood(Transfer how, const std::string& listed,
                                               const std::string& newName,
                                               const BeforeNaming& beforeNaming) {
    if (how == Transfer::Move) {
        if (m_calls.renameAt2(m_source, listed.c_str(), m_target, newName.c_str(), 0) == 0) {
            return {};
        }
        if (errno != EXDEV) {
            return {lastError()};
        }
        struct stat source;
        if (m_calls.statAt(m_source, listed.c_str(), &source, AT_SYMLINK_NOFOLLOW) != 0) {
            return {lastError()};
        }
        if (S_ISLNK(source.st_mode)) {
            // A link is not put over a file on another file system.
            return {make_error_code(std::errc::cross_device_link)};
        }
    }
    return replaceByCopy(how, listed, newName, beforeNaming);
}

// A complete, flushed copy under a hidden temporary name is renamed over the target, which
// replaces it in one step. A move then removes its source; should that fail, the old target,
// kept meanwhile under a second name, is put back. Limit: where the target's file system has
// no hard links, there is no second name, and a source that cannot be removed at that last
// step leaves the copy in the old target's place beside the source.
Transferred PosixFileFunctions::replaceByCopy(Transfer how, const std::string& listed,
                                              const std::string& newName,
                                              const BeforeNaming& beforeNaming) {
    PendingCopy copy(m_calls, m_target);
    if (const std::error_code error = m_copier.write(listed, copy, true)) {
        return {error};
    }
    if (const std::error_code error = m_copier.nameTemporarily(copy)) {
        return {error};
    }
    std::string backup;
    if (how == Transfer::Move) {
        backup = m_names.next();
        if (m_calls.linkAt(m_target, newName.c_str(), m_target, backup.c_str(), 0) != 0) {
            const std::error_code error = lastError();
            backup.clear();
            if (error != std::errc::no_such_file_or_directory && !linkUnavailable(error)) {
                return {error};
            }
        }
    }
    auto dropBackup = [&] {
        if (!backup.empty()) {
            m_calls.unlinkAt(m_target, backup.c_str());
        }
    };
    if (const std::error_code error = tellBeforeNaming(beforeNaming, copy.made)) {
        dropBackup();
        return {error};
    }
    if (m_calls.renameAt2(m_target, copy.temporaryName.c_str(), m_target, newName.c_str(), 0) !=
        0) {
        const std::error_code error = lastError();
        dropBackup();
        return {error};
    }
    copy.named = true;
    m_copier.noteNamed(copy, newName);
    if (how == Transfer::Move &&
        (m_calls.sync(m_target) != 0 || m_calls.unlinkAt(m_source, listed.c_str()) != 0)) {
        const std::error_code error = lastError();
        if (!backup.empty()) {
            m_calls.renameAt2(m_target, backup.c_str(), m_target, newName.c_str(), 0);
        }
        return {error};
    }
    dropBackup();
    return {.error = {}, .made = copy.made};
}

Transferred PosixFileFunctions::copyToNewName(const std::string& listed, const std::string& newName,
                                              const BeforeNaming& beforeNaming) {
    PendingCopy copy(m_calls, m_target);
    if (const std::error_code error = m_copier.write(listed, copy, false)) {
        return {error};
    }
    if (const std::error_code error = m_copier.nameWithoutReplacing(copy, newName, beforeNaming)) {
        return {error};
    }
    return {.error = {}, .made = copy.made};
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

Result<TrashedFile> PosixFileFunctions::reserveTrash(const std::string& newName,
                                                     const BeforeReserving& beforeReserving) {
    const Result<std::string> folder = folderPath(FolderSide::Target);
    if (!folder) {
        return folder.error();
    }
    return m_trash.reserve(m_target, *folder, newName, beforeReserving);
}

void PosixFileFunctions::dropTrashReservation(const TrashedFile& kept) {
    m_trash.drop(kept);
}

std::error_code PosixFileFunctions::restoreFromTrash(const TrashedFile& kept,
                                                     const std::string& listed) {
    return m_trash.restore(kept, m_source, listed, fileNumbers(FolderSide::Source));
}

std::error_code PosixFileFunctions::removeIfSame(const std::string& listed,
                                                 const FileIdentity& expected) {
    const Result<FileIdentity> found = identify(FolderSide::Source, listed);
    if (!found) {
        return found.error();
    }
    if (!stillTheSame(fileNumbers(FolderSide::Source), *found, expected)) {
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

}  // namespace plitvane
