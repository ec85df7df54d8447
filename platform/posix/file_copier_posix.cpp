#include "platform/posix/file_copier_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <memory>
#include <string>

#include "core/errors.h"
#include "platform/posix/descriptor_posix.h"
#include "platform/posix/plain_io_posix.h"
#include "platform/posix/rename_without_replacing.h"

namespace plitvane {

namespace {

// Copies go in pieces of this size, so that a request to stop is seen within a moment.
constexpr std::size_t kCopyPiece = std::size_t{64} << 20;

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

}  // namespace

PendingCopy::~PendingCopy() {
    if (fd >= 0) {
        m_calls.close(fd);  // an unnamed file goes with its last descriptor
    }
    if (!temporaryName.empty() && !named) {
        m_calls.unlinkAt(m_folder, temporaryName.c_str());
    }
}

std::error_code PendingCopy::close() {
    if (fd < 0) {
        return {};  // a link: no descriptor
    }
    const int result = m_calls.close(fd);
    fd = -1;
    return result == 0 ? std::error_code() : lastError();
}

FileCopier::FileCopier(PosixCalls& calls, TemporaryNames& names)
    : m_calls(calls), m_names(names), m_umask(processUmask(calls)) {}

void FileCopier::useFolders(int source, int target, const struct stat& targetStat,
                            FileNumbers targetNumbers) {
    m_source = source;
    m_target = target;
    m_targetNumbers = targetNumbers;
    m_cloneFails = false;
    m_emptyPathFails = m_calls.effectiveUser() != 0;  // it needs CAP_DAC_READ_SEARCH
    // A new file is the process's, its group the folder's where the folder says so.
    m_newOwner = m_calls.effectiveUser();
    m_newGroup = (targetStat.st_mode & S_ISGID) != 0 ? targetStat.st_gid : m_calls.effectiveGroup();
}

std::error_code FileCopier::write(const std::string& listed, PendingCopy& copy, bool flush) {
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
    if (const std::error_code error = openCopy(copy, before.st_mode & 0777)) {
        return error;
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

// An unnamed file in the target; a hidden temporary where the file system has none.
std::error_code FileCopier::openCopy(PendingCopy& copy, mode_t mode) {
    copy.fd = m_calls.openUnnamed(m_target, mode);
    if (copy.fd >= 0) {
        return {};
    }
    if (!unnamedFilesUnavailable(errno)) {
        return lastError();
    }
    std::string name;
    if (const std::error_code error = m_names.withFreeName(name, [&](const std::string& tried) {
            copy.fd = m_calls.openAt(m_target, tried.c_str(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            return copy.fd >= 0 ? std::error_code() : lastError();
        })) {
        return error;
    }
    copy.temporaryName = name;
    return {};
}

std::error_code FileCopier::nameWithoutReplacing(PendingCopy& copy, const std::string& newName) {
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
    noteNamed(copy, newName);
    return {};
}

// Only a name can be renamed over another: an unnamed copy gets a hidden one first.
std::error_code FileCopier::nameReplacing(PendingCopy& copy, const std::string& newName) {
    if (const std::error_code error = nameTemporarily(copy)) {
        return error;
    }
    if (m_calls.renameAt2(m_target, copy.temporaryName.c_str(), m_target, newName.c_str(), 0) !=
        0) {
        return lastError();
    }
    copy.named = true;
    noteNamed(copy, newName);
    return {};
}

// A symbolic link moves as a link to the same place, under a hidden name first.
std::error_code FileCopier::writeLink(const std::string& listed, const struct stat& link,
                                      PendingCopy& copy) {
    std::string target(static_cast<std::size_t>(std::max<off_t>(link.st_size, 0)) + 1, '\0');
    const ssize_t length =
        m_calls.readLinkAt(m_source, listed.c_str(), target.data(), target.size());
    if (length < 0) {
        return lastError();
    }
    if (static_cast<std::size_t>(length) >= target.size()) {
        return FileError::ChangedWhileCopied;  // the link was changed since it was looked at
    }
    target.resize(static_cast<std::size_t>(length));
    if (const std::error_code error =
            m_names.withFreeName(copy.temporaryName, [&](const std::string& name) {
                return m_calls.symlinkAt(target.c_str(), m_target, name.c_str()) == 0
                           ? std::error_code()
                           : lastError();
            })) {
        copy.temporaryName.clear();  // nothing was made under it
        return error;
    }
    const char* made = copy.temporaryName.c_str();
    if (m_calls.changeOwnerAt(m_target, made, link.st_uid, link.st_gid, AT_SYMLINK_NOFOLLOW) != 0 &&
        (errno != EPERM || m_calls.effectiveUser() == 0)) {
        return lastError();
    }
    const struct timespec times[2] = {link.st_atim, link.st_mtim};
    struct stat copied;
    if (m_calls.setTimesAt(m_target, made, times, AT_SYMLINK_NOFOLLOW) != 0 ||
        m_calls.statAt(m_target, made, &copied, AT_SYMLINK_NOFOLLOW) != 0) {
        return lastError();
    }
    copy.source = identityOf(link);
    copy.made = identityOf(copied);
    return {};
}

// A file system that keeps no file numbers (FAT, exFAT, FUSE) may also give a file times of its
// own once it is closed (FAT through FUSE keeps no time it is given): there the copy is known as
// it stands under its name, as an undo will find it. Elsewhere it stands as it was made.
void FileCopier::noteNamed(PendingCopy& copy, const std::string& newName) {
    if (m_targetNumbers == FileNumbers::Kept) {
        return;
    }
    struct stat named;
    if (m_calls.statAt(m_target, newName.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        return;
    }
    const FileIdentity found = identityOf(named);
    // Its number may be another there: the copy is the file of its device and size.
    if (found.device == copy.made.device && found.size == copy.made.size) {
        copy.made = found;
    }
}

std::error_code FileCopier::nameTemporarily(PendingCopy& copy) {
    if (!copy.temporaryName.empty()) {
        return {};
    }
    std::string name;
    if (const std::error_code error = m_names.withFreeName(
            name, [&](const std::string& tried) { return linkUnnamed(copy.fd, tried); })) {
        return error;
    }
    copy.temporaryName = name;
    return {};
}

// Gives an unnamed file a name in the target, never replacing: by its descriptor where this
// process may (AT_EMPTY_PATH), else by its /proc path.
std::error_code FileCopier::linkUnnamed(int fd, const std::string& name) {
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

// Shares the blocks where the file system can (FICLONE); else copies the source's data and
// leaves its holes as holes. A source that says it has no size (a pseudo file) is read to its
// end; any other is copied up to the size it had when opened. Every piece names its offsets:
// finding data and holes moves the source's descriptor, so its own offset tells nothing.
std::error_code FileCopier::copyContent(int in, int out, const struct stat& source) {
    if (!m_cloneFails) {
        if (m_calls.cloneFile(out, in) == 0) {
            return {};
        }
        m_cloneFails = true;  // not between these folders: not asked again
    }
    const off_t size = source.st_size;
    if (size == 0) {
        return copyByReading(in, out, 0, -1);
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
std::error_code FileCopier::copyRange(int in, int out, off_t begin, off_t end) {
    off_t inAt = begin;
    off_t outAt = begin;
    while (inAt < end) {
        if (stopRequested()) {
            return make_error_code(std::errc::operation_canceled);
        }
        const auto piece = static_cast<std::size_t>(std::min<off_t>(end - inAt, kCopyPiece));
        const ssize_t copied = m_calls.copyFileRange(in, &inAt, out, &outAt, piece);
        if (copied > 0) {
            continue;  // both offsets moved on by what was copied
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
    return copyByReading(in, out, inAt, end);
}

// Reads and writes the bytes [begin, end) at their own offsets, or from `begin` to the end of
// `in` where `end` is negative (files that say they hold nothing: pseudo files hold text all
// the same). A source that ends before `end` was cut while it was copied.
std::error_code FileCopier::copyByReading(int in, int out, off_t begin, off_t end) {
    constexpr std::size_t kBuffer = std::size_t{128} * 1024;
    const auto buffer = std::make_unique_for_overwrite<char[]>(kBuffer);
    for (off_t at = begin; end < 0 || at < end;) {
        if (stopRequested()) {
            return make_error_code(std::errc::operation_canceled);
        }
        const auto wanted =
            end < 0 ? kBuffer : static_cast<std::size_t>(std::min<off_t>(end - at, kBuffer));
        const ssize_t got = m_calls.readAt(in, buffer.get(), wanted, at);
        if (got == 0) {
            return end < 0 ? std::error_code() : make_error_code(FileError::ChangedWhileCopied);
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return lastError();
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = m_calls.writeAt(out, buffer.get() + done,
                                                static_cast<std::size_t>(got - done), at + done);
            if (put < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return lastError();
            }
            done += put;
        }
        at += got;
    }
    return {};
}

// What mv and cp -a keep: extended attributes (POSIX ACLs among them), owner and group where
// permitted, every permission bit, access and modification times to the nanosecond. Owner
// and group that cannot be kept are no failure for others than root, as with cp -p; the
// set-user and set-group bits are then dropped.
std::error_code FileCopier::copyMetadata(int in, int out, const struct stat& source) {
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

std::error_code FileCopier::copyExtendedAttributes(int in, int out) {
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
