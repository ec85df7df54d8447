#include "ui/volume_list.h"

namespace plitvane::ui {

namespace {

bool isUnder(const std::string& path, std::string_view root) {
    return path == root || (path.starts_with(root) && path[root.size()] == '/');
}

}  // namespace

const Volume* volumeOf(const std::vector<Volume>& volumes, const std::string& folder) {
    const Volume* best = nullptr;
    for (const Volume& volume : volumes) {
        const bool holds = volume.mountPath == "/" || isUnder(folder, volume.mountPath);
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
