#include "platform/posix/rename_without_replacing.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/posix/plain_io_posix.h"

namespace plitvane {

namespace {

// Errors by which renameat2 says that the file system does not take RENAME_NOREPLACE.
bool noReplaceUnavailable(std::error_code error) {
    return error == std::errc::invalid_argument || error == std::errc::function_not_supported ||
           error == std::errc::operation_not_supported;
}

}  // namespace

bool linkUnavailable(std::error_code error) {
    return error == std::errc::operation_not_permitted ||
           error == std::errc::operation_not_supported ||
           error == std::errc::function_not_supported || error == std::errc::too_many_links;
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
