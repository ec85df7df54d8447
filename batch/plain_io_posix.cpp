/*
 * Small file helpers that report failure as an errno value, with 0 for success.
 */
#include "batch/plain_io_posix.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace plitvane {

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

int makePrivateFolders(const std::string& path) {
    struct stat st;
    if (path.empty() || path == "/" || lstat(path.c_str(), &st) == 0) {
        return path.empty() || path == "/" || S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    }
    // Parents come first: for "/a/b/c" with only "/a" present, the recursion stops at "/a", then
    // "b" and "c" are made.
    if (const int error = makePrivateFolders(parentOf(path))) {
        return error;
    }
    // EEXIST passes because another process may make the folder after the lstat.
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST ? 0 : errno;
}

int writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t put = write(fd, text.data(), text.size());
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        // A write may take only part of the text.
        text.remove_prefix(static_cast<std::size_t>(put));
    }
    return 0;
}

}  // namespace plitvane
