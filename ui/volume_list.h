#pragma once

#include <string>
#include <vector>

#include "platform/volumes.h"

namespace plitvane::ui {

/// The volume with the longest mount path that holds the folder; nullptr when none does.
const Volume* volumeOf(const std::vector<Volume>& volumes, const std::string& folder);

/// "mount path [label]", the label in lower case; the mount path alone when there is none.
std::string volumeText(const Volume& volume);

}  // namespace plitvane::ui
