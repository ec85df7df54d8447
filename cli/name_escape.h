#pragma once

#include <string>
#include <string_view>

namespace plitvane::cli {

/// A name's bytes made safe for one field of a line: TAB as "\t", newline as "\n", backslash as
/// "\\", every other byte below 0x20 and 0x7F as "\xHH"; all other bytes as they are.
std::string escapeName(std::string_view name);

}  // namespace plitvane::cli
