#pragma once

#include <cstddef>
#include <string_view>

namespace plitvane {

/// Whether Windows refuses `name` (UTF-8, or WTF-8) as a file name: a reserved device name (CON,
/// PRN, AUX, NUL, COM1-9, LPT1-9, in any case, with any extension, spaces before it too), a name
/// that ends in a dot or a space, or one that holds < > : " / \ | ? * or a control character.
bool isRefusedByWindows(std::string_view name);

/// How many UTF-16 units `name` takes: what Windows' name limits count.
std::size_t utf16Length(std::string_view name);

}  // namespace plitvane
