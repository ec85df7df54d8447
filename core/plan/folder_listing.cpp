#include "core/plan/folder_listing.h"

#include "core/plan/mask_match.h"

namespace plitvane {

FolderListing listFolder(FolderContents contents, std::string_view maskString,
                         const NameCollation& collation, const SortKeysAhead* ahead) {
    FolderListing listing{.names = {}, .others = std::move(contents.others)};
    listing.names =
        listFiles(std::move(contents.files), maskString, collation, &listing.others, ahead);
    return listing;
}

std::vector<std::string> listFiles(std::vector<std::string> files, std::string_view maskString,
                                   const NameCollation& collation, TargetFolder* others,
                                   const SortKeysAhead* ahead) {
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
    collation.sort(files, ahead);
    return files;
}

}  // namespace plitvane
