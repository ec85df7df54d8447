#pragma once

#include <string>

namespace plitvane {

/// Where a replaced file was kept in a trash folder: its second name there and the note that
/// tells where it came from (absolute paths, the file system's bytes).
struct TrashedFile {
    std::string file;
    std::string info;
    bool operator==(const TrashedFile&) const = default;
};

}  // namespace plitvane
