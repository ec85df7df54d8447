#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/plan/name_collation.h"
#include "core/plan/target_folder.h"

namespace plitvane {

struct FolderListing {
    std::vector<std::string> names;  // bare names, the file system's bytes, in list order
    int error = 0;                   // errno when the folder could not be read
};

/// The names that a file list shows for a folder and a mask string: the folder's files that
/// any mask matches, hidden ones left out, in alphabetical order without regard to case.
/// With `others`, also gives the folder's other entries (hidden ones, folders, files that no
/// mask takes), sealed: what a plan needs of the folder besides the listed files.
FolderListing ListFolder(const std::string& folder, std::string_view maskString,
                         const NameCollation& collation, TargetFolder* others = nullptr);

/// The same for a folder's files read already (FolderContents::files). With `others` (the
/// folder's other entries, unsealed), the files that no mask takes join them, and they are
/// sealed.
std::vector<std::string> ListFiles(std::vector<std::string> files, std::string_view maskString,
                                   const NameCollation& collation, TargetFolder* others = nullptr);

}  // namespace plitvane
