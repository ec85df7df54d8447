#pragma once

#include <system_error>

#include "platform/posix/posix_calls.h"

namespace plitvane {

/// Gives `from` in `fromDir` the name `to` in `toDir` without replacing anything there:
/// RENAME_NOREPLACE where the file system takes it; else a hard link, which fails on an
/// existing name just the same; else a checked rename. File_exists where the name is taken.
std::error_code renameWithoutReplacing(PosixCalls& calls, int fromDir, const char* from, int toDir,
                                       const char* to);

/// Whether link(2) failed because the file system has no hard links.
bool linkUnavailable(std::error_code error);

}  // namespace plitvane
