#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/folder_files.h"
#include "core/plan/name_collation.h"
#include "core/plan/target_folder.h"
#include "core/result.h"

namespace plitvane {

/// A folder's files as a file list shows them, and the folder's other entries (hidden ones,
/// folders, files that no mask takes), sealed: what a plan needs of it besides the listed files.
struct FolderListing {
    std::vector<std::string> names;  // bare names, the file system's bytes, in list order
    TargetFolder others;
};

/// The names that a file list shows for a folder, as one reading found it, and a mask string:
/// the folder's files that any mask matches, hidden ones left out, in alphabetical order
/// without regard to case. The sort takes the keys that `ahead` holds.
FolderListing listFolder(FolderContents contents, std::string_view maskString,
                         const NameCollation& collation, const SortKeysAhead* ahead = nullptr);

/// The same for a folder's files read already (FolderContents::files). With `others` (the
/// folder's other entries, unsealed), the files that no mask takes join them, and they are
/// sealed. The sort takes the keys that `ahead` holds.
std::vector<std::string> listFiles(std::vector<std::string> files, std::string_view maskString,
                                   const NameCollation& collation, TargetFolder* others = nullptr,
                                   const SortKeysAhead* ahead = nullptr);

}  // namespace plitvane
