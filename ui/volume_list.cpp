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

// On POSIX the label is in brackets only where there is one: empty brackets say nothing. On
// Windows the entry is the drive as Windows users know it: the letter in lower case and ":",
// then the label in brackets (empty ones where the drive has none), a network drive's network
// name, or nothing for a removable drive, whose medium is never read.
std::string volumeText(const Volume& volume, PathStyle style) {
    if (style == PathStyle::Windows && volume.mountPath.size() == 3 &&
        volume.mountPath.ends_with(":\\")) {
        const char letter = volume.mountPath[0];
        std::string text{
            letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter, ':'};
        if (volume.kind == VolumeKind::Removable) {
            return text;
        }
        if (volume.kind == VolumeKind::Network && !volume.label.empty()) {
            return text + " " + volume.label;
        }
        return text + " [" + volume.label + "]";
    }
    return volume.label.empty() ? volume.mountPath : volume.mountPath + " [" + volume.label + "]";
}

}  // namespace plitvane::ui
