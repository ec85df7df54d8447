#pragma once

#include <string>

#include "core/file_identity.h"

namespace plitvane {

/// Where a replaced file was kept in a trash folder: its second name there, the note that tells
/// where it came from (absolute paths, the file system's bytes), and which file it is (all zero
/// where a journal did not tell).
struct TrashedFile {
    std::string file;
    std::string info;
    FileIdentity identity = {};
    bool operator==(const TrashedFile&) const = default;
};

}  // namespace plitvane
