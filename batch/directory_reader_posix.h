#pragma once

#include <dirent.h>

#include <functional>

namespace plitvane {

/// Calls `visit` with every entry of the open folder `folderFd` ("." and ".." too), and the
/// descriptor that the entries are relative to. The folder's own descriptor is left as it is.
/// Returns 0, or errno when the folder could not be read to its end.
int readDirectory(int folderFd, const std::function<void(int fd, const dirent& entry)>& visit);

}  // namespace plitvane
