#pragma once

#include "core/file_identity.h"
#include "core/plan/target_folder.h"
#include "core/result.h"

namespace plitvane {

/// Reads the open folder `folderFd`, with its file system's traits, and whether it is the open
/// folder `sourceFd`.
Result<TargetFolder> readFolderEntries(int folderFd, int sourceFd);

/// The traits of the open folder `folderFd`, a run's target, whose source is `sourceFd`.
TargetTraits folderTraits(int folderFd, int sourceFd);

/// Whether the file system compares names in the open folder without regard to case, and
/// whether the file system's kind told it (else the folder was asked).
struct CaseComparison {
    bool folds = false;
    bool sure = true;
};
CaseComparison caseComparisonOf(int folderFd);

/// How the file system of the open folder tells its files apart.
FileNumbers fileNumbersOf(int folderFd);

}  // namespace plitvane
