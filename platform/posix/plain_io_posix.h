#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <system_error>

#include "core/errors.h"
#include "core/file_identity.h"
#include "platform/posix/posix_calls.h"

namespace plitvane {

/// The error that the last failing system call left in errno.
inline std::error_code lastError() {
    return systemError(errno);
}

/// The folder that holds `path` ("/" for "/" and for a name at the top).
std::string parentOf(const std::string& path);

/// Makes every missing folder of `path` with mode 0700 (the user's own state and data), each
/// new one flushed into its parent.
std::error_code makePrivateFolders(PosixCalls& calls, const std::string& path);

/// Writes all of `text` to `fd`, going on after interruptions.
std::error_code writeAll(PosixCalls& calls, int fd, std::string_view text);

/// Puts the entries of the folder at `path` (names made, renamed or removed in it) on stable
/// storage.
std::error_code flushFolder(PosixCalls& calls, const std::string& path);

/// Whether the two describe one file: the same device and inode.
inline bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

/// Device, inode, size and modification time of what `st` describes.
FileIdentity identityOf(const struct stat& st);

}  // namespace plitvane
