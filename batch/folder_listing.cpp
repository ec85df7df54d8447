#include "batch/folder_listing.h"

#include "batch/folder_files.h"
#include "batch/mask_match.h"

namespace plitvane {

FolderListing ListFolder(const std::string& folder, std::string_view maskString,
                         const NameCollation& collation) {
    FolderContents contents;
    FolderListing listing;
    listing.error = readFolderContents(folder, contents);
    if (listing.error == 0) {
        listing.names = ListFiles(std::move(contents.files), maskString, collation);
    }
    return listing;
}

std::vector<std::string> ListFiles(std::vector<std::string> files, std::string_view maskString,
                                   const NameCollation& collation) {
    const MaskSet masks(maskString);
    std::erase_if(files, [&masks](const std::string& name) { return !masks.matches(name); });
    collation.sort(files);
    return files;
}

}  // namespace plitvane
