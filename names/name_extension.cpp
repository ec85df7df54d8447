#include "names/name_extension.h"

namespace plitvane {

std::string_view NameExtension(std::string_view name) {
    const std::size_t found = name.find_last_of(".\\:");
    if (found == std::string_view::npos || name[found] != '.') {
        return {};
    }
    return name.substr(found);
}

std::string_view nameBase(std::string_view name) {
    return name.substr(0, name.size() - NameExtension(name).size());
}

}  // namespace plitvane
