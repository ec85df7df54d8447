#pragma once

#include <string>

#include "core/file_identity.h"

namespace plitvane {

/// Where a file layer keeps a file replaced with consent: in the user's trash, or (where the
/// system gives no documented way to take a file back from its trash) hidden beside its name.
enum class KeptPlace { Trash, BesideName };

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
