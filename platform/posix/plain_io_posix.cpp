#include "platform/posix/plain_io_posix.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace plitvane {

namespace {

// Errors by which renameat2 says that the file system does not take RENAME_NOREPLACE.
bool noReplaceUnavailable(std::error_code error) {
    return error == std::errc::invalid_argument || error == std::errc::function_not_supported ||
           error == std::errc::operation_not_supported;
}

}  // namespace

FileIdentity identityOf(const struct stat& st) {
    return {.device = st.st_dev,
            .inode = st.st_ino,
            .size = st.st_size,
            .modifiedSeconds = st.st_mtim.tv_sec,
            .modifiedNanoseconds = st.st_mtim.tv_nsec};
}

bool linkUnavailable(std::error_code error) {
    return error == std::errc::operation_not_permitted ||
           error == std::errc::operation_not_supported ||
           error == std::errc::function_not_supported || error == std::errc::too_many_links;
}

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::error_code makePrivateFolders(PosixCalls& calls, const std::string& path) {
    struct stat st;
    if (path.empty() || path == "/" ||
        calls.statAt(AT_FDCWD, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        return path.empty() || path == "/" || S_ISDIR(st.st_mode)
                   ? std::error_code()
                   : make_error_code(std::errc::not_a_directory);
    }
    if (const std::error_code error = makePrivateFolders(calls, parentOf(path))) {
        return error;
    }
    if (calls.makeFolder(AT_FDCWD, path.c_str(), 0700) != 0) {
        return errno == EEXIST ? std::error_code() : lastError();
    }
    return flushFolder(calls, parentOf(path));
}

std::error_code writeAll(PosixCalls& calls, int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t put = calls.write(fd, text.data(), text.size());
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return lastError();
        }
        text.remove_prefix(static_cast<std::size_t>(put));
    }
    return {};
}

std::error_code flushFolder(PosixCalls& calls, const std::string& path) {
    const int fd = calls.openAt(AT_FDCWD, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        return lastError();
    }
    std::error_code error = calls.sync(fd) == 0 ? std::error_code() : lastError();
    // A folder whose file system cannot flush it on its own (EINVAL) has nothing more to give.
    if (error == std::errc::invalid_argument) {
        error.clear();
    }
    calls.close(fd);
    return error;
}

std::error_code renameWithoutReplacing(PosixCalls& calls, int fromDir, const char* from, int toDir,
                                       const char* to) {
    if (calls.renameAt2(fromDir, from, toDir, to, RENAME_NOREPLACE) == 0) {
        return {};
    }
    const std::error_code error = lastError();
    if (!noReplaceUnavailable(error)) {
        return error;
    }
    if (calls.linkAt(fromDir, from, toDir, to, 0) == 0) {
        if (calls.unlinkAt(fromDir, from) == 0) {
            return {};
        }
        const std::error_code unlinkError = lastError();
        calls.unlinkAt(toDir, to);
        return unlinkError;
    }
    const std::error_code linkError = lastError();
    if (!linkUnavailable(linkError)) {
        return linkError;
    }
    // The last resort, on file systems with neither RENAME_NOREPLACE nor hard links (FAT, for
    // one). Known race: a file that another process creates at the target between the check
    // and the rename is replaced.
    struct stat existing;
    if (calls.statAt(toDir, to, &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        return make_error_code(std::errc::file_exists);
    }
    if (errno != ENOENT) {
        return lastError();
    }
    return calls.renameAt2(fromDir, from, toDir, to, 0) == 0 ? std::error_code() : lastError();
}

}  // namespace plitvane
