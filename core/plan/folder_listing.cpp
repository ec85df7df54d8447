#include "core/plan/folder_listing.h"

#include "core/folder_files.h"
#include "core/plan/mask_match.h"

namespace plitvane {

FolderListing ListFolder(const std::string& folder, std::string_view maskString,
                         const NameCollation& collation, TargetFolder* others) {
    FolderContents contents;
    FolderListing listing;
    listing.error = readFolderContents(folder, contents, others);
    if (listing.error != 0) {
        return listing;
    }
    listing.names = ListFiles(std::move(contents.files), maskString, collation, others);
    return listing;
}

std::vector<std::string> ListFiles(std::vector<std::string> files, std::string_view maskString,
                                   const NameCollation& collation, TargetFolder* others) {
    const MaskSet masks(maskString);
    std::erase_if(files, [&](const std::string& name) {
        if (masks.matches(name)) {
            return false;
        }
        if (others != nullptr) {
            others->add(name, EntryKind::File);
        }
        return true;
    });
    if (others != nullptr) {
        others->seal();
    }
    collation.sort(files);
    return files;
}

}  // namespace plitvane
