#pragma once

#include <string>
#include <string_view>

namespace plitvane {

/// Joins a folder path and a name with one separator: a folder that already ends in "/" (the
/// root) gets no second one.
std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace plitvane
