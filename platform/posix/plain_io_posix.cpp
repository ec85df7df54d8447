#include "platform/posix/plain_io_posix.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace plitvane {

namespace {

// Errors by which renameat2 says that the file system does not take RENAME_NOREPLACE.
bool noReplaceUnavailable(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

}  // namespace

FileIdentity identityOf(const struct stat& st) {
    return {.device = st.st_dev,
            .inode = st.st_ino,
            .size = st.st_size,
            .modifiedSeconds = st.st_mtim.tv_sec,
            .modifiedNanoseconds = st.st_mtim.tv_nsec};
}

bool linkUnavailable(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
}

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

int makePrivateFolders(PosixCalls& calls, const std::string& path) {
    struct stat st;
    if (path.empty() || path == "/" ||
        calls.statAt(AT_FDCWD, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        return path.empty() || path == "/" || S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    }
    if (const int error = makePrivateFolders(calls, parentOf(path))) {
        return error;
    }
    if (calls.makeFolder(AT_FDCWD, path.c_str(), 0700) != 0) {
        return errno == EEXIST ? 0 : errno;
    }
    return flushFolder(calls, parentOf(path));
}

int writeAll(PosixCalls& calls, int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t put = calls.write(fd, text.data(), text.size());
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        text.remove_prefix(static_cast<std::size_t>(put));
    }
    return 0;
}

int flushFolder(PosixCalls& calls, const std::string& path) {
    const int fd = calls.openAt(AT_FDCWD, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        return errno;
    }
    int error = calls.sync(fd) == 0 ? 0 : errno;
    // A folder whose file system cannot flush it on its own (EINVAL) has nothing more to give.
    if (error == EINVAL) {
        error = 0;
    }
    calls.close(fd);
    return error;
}

int renameWithoutReplacing(PosixCalls& calls, int fromDir, const char* from, int toDir,
                           const char* to) {
    if (calls.renameAt2(fromDir, from, toDir, to, RENAME_NOREPLACE) == 0) {
        return 0;
    }
    const int error = errno;
    if (!noReplaceUnavailable(error)) {
        return error;
    }
    if (calls.linkAt(fromDir, from, toDir, to, 0) == 0) {
        if (calls.unlinkAt(fromDir, from) == 0) {
            return 0;
        }
        const int unlinkError = errno;
        calls.unlinkAt(toDir, to);
        return unlinkError;
    }
    const int linkError = errno;
    if (!linkUnavailable(linkError)) {
        return linkError;
    }
    // The last resort, on file systems with neither RENAME_NOREPLACE nor hard links (FAT, for
    // one). Known race: a file that another process creates at the target between the check
    // and the rename is replaced.
    struct stat existing;
    if (calls.statAt(toDir, to, &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        return EEXIST;
    }
    if (errno != ENOENT) {
        return errno;
    }
    return calls.renameAt2(fromDir, from, toDir, to, 0) == 0 ? 0 : errno;
}

}  // namespace plitvane
