#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/volumes.h"

namespace plitvane {

/// What the volume list asks of the system about a device, so that it can be tested with any.
struct DeviceProbe {
    std::function<bool(const std::string& device)> isRemovable;  // USB and card media
    std::function<std::string(const std::string& device)> labelOf;
    /// Whether a mount path is a folder (a single file can be mounted too); all are where
    /// this is not given.
    std::function<bool(const std::string& path)> isFolder;
};

/// The volumes of a mount table (the format of /proc/self/mounts): pseudo file systems, kernel
/// interfaces under /proc and /sys, the system's run-time mounts under /run (but removable
/// media in /run/media), mounts of single files and the internals of overlays left out; the last
/// mount of a path counts; sorted by mount path. A removable volume is never asked for its label; a
/// network volume's label is its remote name.
std::vector<Volume> volumesFromMountTable(std::string_view table, const DeviceProbe& probe);

}  // namespace plitvane
