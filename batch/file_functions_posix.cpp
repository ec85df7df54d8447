#include "batch/file_functions_posix.h"

#include "batch/target_folder_posix.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace plitvane {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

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
    /// Closes now, returning 0 or errno: a failing close can mean lost data.
    int close() {
        const int fd = m_fd;
        m_fd = -1;
        return m_calls.close(fd) == 0 ? 0 : errno;
    }

  private:
    PosixCalls& m_calls;
    int m_fd;
};

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Errors by which copy_file_range says that it cannot serve this pair of files at all.
bool copyRangeUnavailable(int error) {
    return error == EXDEV || error == ENOSYS || error == EINVAL || error == EOPNOTSUPP ||
           error == EPERM;
}

// Errors by which renameat2 says that the file system does not take RENAME_NOREPLACE.
bool noReplaceUnavailable(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// Errors by which link says that the file system has no hard links.
bool linkUnavailable(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
}

// The process's file mode creation mask, read without changing it (umask() can only set it);
// nothing when the system does not tell.
std::optional<mode_t> processUmask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("Umask:")) {
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
        }
    }
    return std::nullopt;
}

}  // namespace

PosixFileFunctions::PosixFileFunctions() : m_calls(m_ownCalls), m_umask(processUmask()) {}

PosixFileFunctions::PosixFileFunctions(PosixCalls& calls)
    : m_calls(calls), m_umask(processUmask()) {}

PosixFileFunctions::~PosixFileFunctions() {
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

int PosixFileFunctions::openFolders(const std::string& sourceFolder,
                                    const std::string& targetFolder, bool& targetFailed) {
    closeFolders();
    targetFailed = false;
    m_source = m_calls.openAt(AT_FDCWD, sourceFolder.c_str(), kFolderFlags, 0);
    if (m_source < 0) {
        return errno;
    }
    m_target = m_calls.openAt(AT_FDCWD, targetFolder.c_str(), kFolderFlags, 0);
    if (m_target < 0) {
        const int error = errno;
        targetFailed = true;
        closeFolders();
        return error;
    }
    return 0;
}

int PosixFileFunctions::readTargetFolder(TargetFolder& folder) {
    return readFolderEntries(m_target, m_source, folder);
}

TargetTraits PosixFileFunctions::targetTraits() {
    return folderTraits(m_target, m_source);
}

int PosixFileFunctions::park(const std::string& listed, std::string& temporaryName) {
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        temporaryName = nextTemporaryName();
        const int error = moveWithoutReplacing(listed, temporaryName);
        if (error != EEXIST) {
            return error;
        }
    }
    return EEXIST;
}

TargetState PosixFileFunctions::examineTarget(const std::string& listed,
                                              const std::string& newName) {
    struct stat target;
    if (m_calls.statAt(m_target, newName.c_str(), &target, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? TargetState{TargetKind::Absent, 0}
                               : TargetState{TargetKind::Unknown, errno};
    }
    struct stat source;
    if (m_calls.statAt(m_source, listed.c_str(), &source, AT_SYMLINK_NOFOLLOW) != 0) {
        return {TargetKind::Unknown, errno};
    }
    if (sameFile(target, source)) {
        return {TargetKind::ListedFile, 0};
    }
    if (S_ISLNK(target.st_mode)) {
        // A link counts as what it points to; a dangling link is an entry all the same.
        struct stat pointee;
        const bool toFolder =
            m_calls.statAt(m_target, newName.c_str(), &pointee, 0) == 0 && S_ISDIR(pointee.st_mode);
        return {toFolder ? TargetKind::Folder : TargetKind::File, 0};
    }
    return {S_ISDIR(target.st_mode) ? TargetKind::Folder : TargetKind::File, 0};
}

int PosixFileFunctions::transfer(Transfer how, const std::string& listed,
                                 const std::string& newName) {
    if (how == Transfer::Copy) {
        return copyToNewFile(listed, newName, false);
    }
    return moveWithoutReplacing(listed, newName);
}

int PosixFileFunctions::moveWithoutReplacing(const std::string& listed,
                                             const std::string& newName) {
    if (m_calls.renameAt2(m_source, listed.c_str(), m_target, newName.c_str(), RENAME_NOREPLACE) ==
        0) {
        return 0;
    }
    const int error = errno;
    if (error == EXDEV) {
        return moveAcrossFileSystems(listed, newName);
    }
    if (noReplaceUnavailable(error)) {
        return moveByLink(listed, newName);
    }
    return error;
}

// For file systems without RENAME_NOREPLACE: a hard link fails on an existing name just the
// same, and the listed name is removed only once the new one stands.
int PosixFileFunctions::moveByLink(const std::string& listed, const std::string& newName) {
    if (m_calls.linkAt(m_source, listed.c_str(), m_target, newName.c_str()) == 0) {
        if (m_calls.unlinkAt(m_source, listed.c_str()) == 0) {
            return 0;
        }
        const int error = errno;
        m_calls.unlinkAt(m_target, newName.c_str());
        return error;
    }
    const int error = errno;
    if (error == EXDEV) {
        return moveAcrossFileSystems(listed, newName);
    }
    if (linkUnavailable(error)) {
        return checkedRename(listed, newName);
    }
    return error;
}

// The last resort, on file systems with neither RENAME_NOREPLACE nor hard links (FAT, for
// one). Known race: a file that another process creates at the target between the check and
// the rename is replaced.
int PosixFileFunctions::checkedRename(const std::string& listed, const std::string& newName) {
    struct stat existing;
    if (m_calls.statAt(m_target, newName.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        return EEXIST;
    }
    if (errno != ENOENT) {
        return errno;
    }
    if (m_calls.renameAt2(m_source, listed.c_str(), m_target, newName.c_str(), 0) != 0) {
        return errno;
    }
    return 0;
}

int PosixFileFunctions::moveAcrossFileSystems(const std::string& listed,
                                              const std::string& newName) {
    if (const int error = copyToNewFile(listed, newName, true)) {
        return error;
    }
    if (m_calls.unlinkAt(m_source, listed.c_str()) != 0) {
        const int error = errno;
        m_calls.unlinkAt(m_target, newName.c_str());
        return error;
    }
    return 0;
}

int PosixFileFunctions::replace(Transfer how, const std::string& listed,
                                const std::string& newName) {
    if (how == Transfer::Move) {
        // Within one file system, a rename replaces the target in one step.
        if (m_calls.renameAt2(m_source, listed.c_str(), m_target, newName.c_str(), 0) == 0) {
            return 0;
        }
        if (errno != EXDEV) {
            return errno;
        }
    }
    return replaceByCopy(how, listed, newName);
}

// A complete, flushed copy under a temporary name is renamed over the target, which replaces
// it in one step. A move then removes its source; should that fail, the old target, kept
// meanwhile under a second name, is put back. Limit: where the target's file system has no
// hard links, there is no second name, and a source that cannot be removed at that last step
// leaves the copy in the old target's place beside the source.
int PosixFileFunctions::replaceByCopy(Transfer how, const std::string& listed,
                                      const std::string& newName) {
    std::string copy;
    if (const int error = copyToTemporaryFile(listed, copy)) {
        return error;
    }
    std::string backup;
    if (how == Transfer::Move) {
        backup = nextTemporaryName();
        if (m_calls.linkAt(m_target, newName.c_str(), m_target, backup.c_str()) != 0) {
            const int error = errno;
            backup.clear();
            if (error != ENOENT && !linkUnavailable(error)) {
                m_calls.unlinkAt(m_target, copy.c_str());
                return error;
            }
        }
    }
    auto dropBackup = [&] {
        if (!backup.empty()) {
            m_calls.unlinkAt(m_target, backup.c_str());
        }
    };
    if (m_calls.renameAt2(m_target, copy.c_str(), m_target, newName.c_str(), 0) != 0) {
        const int error = errno;
        m_calls.unlinkAt(m_target, copy.c_str());
        dropBackup();
        return error;
    }
    if (how == Transfer::Move && m_calls.unlinkAt(m_source, listed.c_str()) != 0) {
        const int error = errno;
        if (!backup.empty()) {
            m_calls.renameAt2(m_target, backup.c_str(), m_target, newName.c_str(), 0);
        }
        return error;
    }
    dropBackup();
    return 0;
}

int PosixFileFunctions::copyToNewFile(const std::string& listed, const std::string& newName,
                                      bool flush) {
    Descriptor in(m_calls, m_calls.openAt(m_source, listed.c_str(), O_RDONLY | O_CLOEXEC, 0));
    if (!in.valid()) {
        return errno;
    }
    struct stat source;
    if (m_calls.fileStat(in.get(), &source) != 0) {
        return errno;
    }
    const mode_t mode = source.st_mode & 0777;
    Descriptor out(m_calls, m_calls.openAt(m_target, newName.c_str(),
                                           O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (!out.valid()) {
        return errno;
    }
    // Created with the source's bits; set them again only where the mask took some away.
    const bool modeKept = m_umask && (mode & ~*m_umask) == mode;
    int error = writeCopy(in.get(), out.get(), source, !modeKept, flush);
    if (error == 0) {
        error = out.close();
    }
    if (error != 0) {
        // The file is ours, made exclusively above: no partial copy stays behind.
        m_calls.unlinkAt(m_target, newName.c_str());
    }
    return error;
}

int PosixFileFunctions::copyToTemporaryFile(const std::string& listed, std::string& temporaryName) {
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        temporaryName = nextTemporaryName();
        const int error = copyToNewFile(listed, temporaryName, true);
        if (error != EEXIST) {
            return error;
        }
    }
    return EEXIST;
}

std::string PosixFileFunctions::nextTemporaryName() {
    // Hidden, so that no file list shows it while it lives.
    return ".plitvane-" + std::to_string(getpid()) + "-" + std::to_string(++m_temporaryCount) +
           ".tmp";
}

// Content, permission bits and times of `in`, whose status is `source`, into the new file
// `out`.
int PosixFileFunctions::writeCopy(int in, int out, const struct stat& source, bool setMode,
                                  bool flush) {
    if (const int error = copyContent(in, out, source.st_size)) {
        return error;
    }
    if (setMode && m_calls.changeMode(out, source.st_mode & 0777) != 0) {
        return errno;
    }
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    if (m_calls.setTimes(out, times) != 0) {
        return errno;
    }
    if (flush && m_calls.sync(out) != 0) {
        return errno;
    }
    return 0;
}

// copy_file_range first (the kernel copies, or shares the blocks where the file system can);
// read and write where it cannot serve these two files.
//
// A copy that has reached the size that the source had when opened ends there, without one
// more call to find the end: what a writer appends meanwhile would be missed by that call's
// moment just as well. A size of 0 proves nothing (files of pseudo file systems say 0 and
// hold text), so such files are read to their end.
int PosixFileFunctions::copyContent(int in, int out, off_t size) {
    constexpr std::size_t kChunk = std::size_t{1} << 30;
    for (off_t total = 0;;) {
        const ssize_t copied = m_calls.copyFileRange(in, out, kChunk);
        if (copied == 0) {
            if (total == 0) {
                break;  // some kernels copy nothing from pseudo files: read them instead
            }
            return 0;
        }
        if (copied > 0) {
            total += copied;
            if (size > 0 && total >= size) {
                return 0;
            }
            continue;
        }
        if (errno == EINTR) {
            continue;
        }
        if (copyRangeUnavailable(errno)) {
            break;
        }
        return errno;
    }
    constexpr std::size_t kBuffer = std::size_t{128} * 1024;
    const auto buffer = std::make_unique_for_overwrite<char[]>(kBuffer);
    for (;;) {
        const ssize_t got = m_calls.read(in, buffer.get(), kBuffer);
        if (got == 0) {
            return 0;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put =
                m_calls.write(out, buffer.get() + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return errno;
            }
            done += put;
        }
    }
}

}  // namespace plitvane
