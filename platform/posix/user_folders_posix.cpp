/*
 * Picks a base folder from the environment, taking a relative or empty value as unset: "data" in
 * `variable` falls through to HOME, which must itself begin with a slash.
 */
#include "platform/posix/user_folders_posix.h"

#include <cstdlib>

namespace plitvane {

std::string userBaseFolder(const char* variable, const char* homeDefault) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') {
        return value;
    }
    const char* home = std::getenv("HOME");
    return home != nullptr && home[0] == '/' ? std::string(home) + "/" + homeDefault
                                             : std::string();
}

}  // namespace plitvane
