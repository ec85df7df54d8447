#include "platform/posix/plain_io_posix.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace plitvane {

FileIdentity identityOf(const struct stat& st) {
    return {.device = st.st_dev,
            .inode = st.st_ino,
            .size = st.st_size,
            .modifiedSeconds = st.st_mtim.tv_sec,
            .modifiedNanoseconds = static_cast<std::int32_t>(st.st_mtim.tv_nsec),
            .folder = S_ISDIR(st.st_mode)};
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

}  // namespace plitvane
