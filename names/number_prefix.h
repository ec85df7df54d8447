#pragma once

#include <cstdint>
#include <string>

namespace plitvane {

/// The number of decimal digits of a list's count; an empty list gives 1.
int NumberWidth(std::int64_t count);

/// The number text of the file at `index` (from 0): index + 1 in decimal, left-filled with "0"
/// to `width` digits. A number that needs more digits than `width` keeps all of its digits, so
/// runs of a million files and more are numbered in full.
std::string NumberPrefix(std::int64_t index, int width);

}  // namespace plitvane
