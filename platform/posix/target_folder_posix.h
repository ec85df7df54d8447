#pragma once

#include "core/plan/target_folder.h"

namespace plitvane {

/// Reads the open folder `folderFd` into `folder` (which takes the file system's traits), and
/// tells whether it is the open folder `sourceFd`. Returns 0 or errno.
int readFolderEntries(int folderFd, int sourceFd, TargetFolder& folder);

/// The traits of the open folder `folderFd`, a run's target, whose source is `sourceFd`.
TargetTraits folderTraits(int folderFd, int sourceFd);

/// Whether the file system compares names in the open folder without regard to case.
bool foldsCase(int folderFd);

}  // namespace plitvane
