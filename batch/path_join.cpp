/*
 * Joins by text alone, without touching the disk; an empty folder gives "/name".
 */
#include "batch/path_join.h"

namespace plitvane {

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

}  // namespace plitvane
