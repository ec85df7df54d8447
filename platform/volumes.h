#pragma once

#include <string>
#include <vector>

namespace plitvane {

enum class VolumeKind { Removable, Fixed, Network, CdRom, Ram };

/// A mounted volume as a drive selector lists it.
struct Volume {
    std::string mountPath;
    VolumeKind kind = VolumeKind::Fixed;
    std::string label;  // lower case; empty when there is none (or it was not read)

    bool operator==(const Volume&) const = default;
};

/// The volumes mounted now, as this system tells them, sorted by mount path.
std::vector<Volume> mountedVolumes();

}  // namespace plitvane
