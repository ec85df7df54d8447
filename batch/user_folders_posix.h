#pragma once

#include <string>

namespace plitvane {

/// A base folder of the user as the XDG base directory specification names it: `variable`
/// where it holds an absolute path, else `homeDefault` under $HOME ("" without a home).
std::string userBaseFolder(const char* variable, const char* homeDefault);

}  // namespace plitvane
