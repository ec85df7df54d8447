#pragma once

#include <string>

namespace plitvane {

/// A base folder of the user (state, data): `variable` (XDG_STATE_HOME, XDG_DATA_HOME) where it
/// holds an absolute path, else `homeDefault` under $HOME ("" without a home).
std::string userBaseFolder(const char* variable, const char* homeDefault);

}  // namespace plitvane
