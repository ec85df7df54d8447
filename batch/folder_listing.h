#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "batch/name_collation.h"

namespace plitvane {

struct FolderListing {
    std::vector<std::string> names;  // bare names, the file system's bytes, in list order
    int error = 0;                   // errno when the folder could not be read
};

/// The names that a file list shows for a folder and a mask string: the folder's files that
/// any mask matches, hidden ones left out, in alphabetical order without regard to case.
FolderListing ListFolder(const std::string& folder, std::string_view maskString,
                         const NameCollation& collation);

/// The same for a folder's files read already (FolderContents::files).
std::vector<std::string> ListFiles(std::vector<std::string> files, std::string_view maskString,
                                   const NameCollation& collation);

}  // namespace plitvane
