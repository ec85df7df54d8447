#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plitvane {

/// A name's bytes made safe for one field of a line: TAB as "\t", newline as "\n", backslash as
/// "\\", every other byte below 0x20 and 0x7F as "\xHH"; all other bytes as they are.
std::string escapeName(std::string_view name);

/// The same, appended to `out` (no string of its own: a journal writes two names a file).
void appendEscapedName(std::string& out, std::string_view name);

/// A name or a path as a person reads it in a message: as the system writes it (a backslash
/// stays one, as in C:\Users\anna), only TAB, newline and the other control bytes escaped as
/// `escapeName` escapes them, so that it stays on its line.
std::string shownName(std::string_view name);

/// The bytes that `escapeName` gave `field`; nothing for a field that it cannot have given.
std::optional<std::string> unescapeName(std::string_view field);

}  // namespace plitvane
