#include "batch/folder_listing.h"

#include "batch/folder_files.h"
#include "batch/mask_match.h"

namespace plitvane {

FolderListing ListFolder(const std::string& folder, std::string_view maskString,
                         const NameCollation& collation) {
    FolderListing listing;
    const MaskSet masks(maskString);
    listing.error = readFolderFiles(folder, [&](std::string_view name) {
        if (masks.matches(name)) {
            listing.names.emplace_back(name);
        }
    });
    if (listing.error != 0) {
        listing.names.clear();
        return listing;
    }
    collation.sort(listing.names);
    return listing;
}

}  // namespace plitvane
