#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/volumes.h"

namespace plitvane {

/// What the drive list asks of the system about a drive root ("C:\"), so that it can be tested
/// with any answers.
struct DriveProbe {
    std::function<unsigned(const std::wstring& root)> typeOf;  // GetDriveTypeW's answer
    /// The volume's label; nothing where the drive holds no medium or cannot be read.
    std::function<std::optional<std::wstring>(const std::wstring& root)> labelOf;
    /// The network name ("\\server\share") that a network drive stands for.
    std::function<std::wstring(const std::wstring& root)> remoteNameOf;
};

/// The volumes of GetLogicalDriveStringsW's list (roots, each ended by a NUL): drives of no
/// known kind left out; a removable drive is never asked for its label (a card reader without a
/// card, a floppy drive); a network drive's label is its network name; labels in lower case;
/// sorted by root.
std::vector<Volume> volumesFromDrives(std::wstring_view drives, const DriveProbe& probe);

/// The probe that asks this system, with its critical-error dialogs off: an empty drive gives no
/// label, never a "no disk" window.
DriveProbe systemDriveProbe();

}  // namespace plitvane
