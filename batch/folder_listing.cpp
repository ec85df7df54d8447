/*
 * Builds a file list by reading a folder, keeping the files that the masks match and sorting them
 * with the given collation; a failed read returns its error and no names.
 */
#include "batch/folder_listing.h"

#include "batch/folder_files.h"
#include "batch/mask_match.h"

namespace plitvane {

FolderListing ListFolder(const std::string& folder, std::string_view maskString,
                         const NameCollation& collation, TargetFolder* others) {
    FolderContents contents;
    FolderListing listing;
    listing.error = readFolderContents(folder, contents, others);
    if (listing.error != 0) {
        return listing;
    }
    // Files that no mask matches go to `others`, which is sealed after the last of them. This has
    // to come before ListFiles, which drops such names for good; its own mask pass then finds
    // nothing left to remove.
    if (others != nullptr) {
        const MaskSet masks(maskString);
        std::erase_if(contents.files, [&](const std::string& name) {
            if (masks.matches(name)) {
                return false;
            }
            others->add(name, EntryKind::File);
            return true;
        });
        others->seal();
    }
    listing.names = ListFiles(std::move(contents.files), maskString, collation);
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
