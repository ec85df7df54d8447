#pragma once

#include <string>
#include <string_view>

namespace plitvane {

// A path as a toolkit's text (UTF-16) and as the bytes the program keeps: for the few paths
// that come from, or go to, a toolkit (a drop, a watched folder).

/// The path's bytes: UTF-8 on POSIX; WTF-8 on Windows, so that any name survives.
std::string pathFromUtf16(std::u16string_view text);

/// The path as UTF-16. On POSIX a path that is not UTF-8 is read as names are shown, and does
/// not come back to its own bytes: compare the round trip to tell such a path.
std::u16string utf16FromPath(std::string_view path);

}  // namespace plitvane
