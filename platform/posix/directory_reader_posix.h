#pragma once

#include <dirent.h>

#include <functional>
#include <system_error>

namespace plitvane {

/// An entry's type as readdir gives it (DT_REG, DT_DIR, ...), a link taking the type of what it
/// points to, DT_UNKNOWN when it is dangling.
unsigned char entryType(int folderFd, const dirent& entry);

/// Calls `visit` with every entry of the open folder `folderFd` but "." and "..", and the
/// descriptor that the entries are relative to. The folder's own descriptor is left as it is.
/// Returns the error when the folder could not be read to its end.
std::error_code readDirectory(int folderFd,
                              const std::function<void(int fd, const dirent& entry)>& visit);

}  // namespace plitvane
