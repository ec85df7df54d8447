#pragma once

#include <string>
#include <vector>

#include "platform/folder_paths.h"
#include "platform/volumes.h"

namespace plitvane::ui {

/// The volume with the longest mount path that holds the folder; nullptr when none does.
const Volume* volumeOf(const std::vector<Volume>& volumes, const std::string& folder);

/// The selector's text of a volume: "mount path [label]", the label in lower case, the mount
/// path alone when there is none; on Windows "c: [label]" ("a:" for a removable drive, "z:
/// \\server\share" for a network drive).
std::string volumeText(const Volume& volume, PathStyle style = systemPathStyle());

}  // namespace plitvane::ui
