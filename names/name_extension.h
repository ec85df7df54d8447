#pragma once

#include <string_view>

namespace plitvane {

/// The extension of a name: from the last "." to the end, the "." included, when no "\" or ":"
/// follows that "."; else empty. A name whose only "." is its first byte is all extension.
std::string_view NameExtension(std::string_view name);

/// The name without its extension.
std::string_view nameBase(std::string_view name);

}  // namespace plitvane
