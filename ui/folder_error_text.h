#pragma once

#include <string>
#include <system_error>

namespace plitvane::ui {

/// The error box's words for a system error met while entering a folder: "File not found",
/// "Invalid filename", "Too many open files", "File access denied", or "I/O error N".
std::string folderErrorText(std::error_code error);

}  // namespace plitvane::ui
