#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/plan/sort_keys_ahead.h"
#include "core/plan/target_folder.h"
#include "core/result.h"

namespace plitvane {

/// What a folder holds that the views show, none of it hidden, in the order the system gives:
/// its files (regular files and links to them) and its sub-folders (folders and links to them).
/// Dangling links and special files are left out. Names are the file system's bytes. Beside them,
/// every entry that they leave out (hidden ones, special files, dangling links; sub-folders
/// too), with the folder's traits, unsealed: what a plan needs of the folder besides its files.
struct FolderContents {
    std::vector<std::string> files;
    std::vector<std::string> subfolders;
    TargetFolder others;
};

/// A folder's files as one reading found them, with every other entry of the folder, so that
/// a plan over the files needs no second reading.
struct FolderFiles {
    std::vector<std::string> files;
    TargetFolder others;                // unsealed, as a system's reading gives it
    std::optional<SortKeysAhead> keys;  // the files' sort keys made while they were read
};

}  // namespace plitvane
