#include "ui/volume_list.h"

#include "platform/folder_paths.h"

namespace plitvane::ui {

const Volume* volumeOf(const std::vector<Volume>& volumes, const std::string& folder) {
    const Volume* best = nullptr;
    for (const Volume& volume : volumes) {
        const bool holds = isWithinFolder(folder, volume.mountPath, systemPathStyle());
        if (holds && (best == nullptr || volume.mountPath.size() > best->mountPath.size())) {
            best = &volume;
        }
    }
    return best;
}

// The label in brackets only where there is one: empty brackets say nothing.
std::string volumeText(const Volume& volume) {
    return volume.label.empty() ? volume.mountPath : volume.mountPath + " [" + volume.label + "]";
}

}  // namespace plitvane::ui
