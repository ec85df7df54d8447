#pragma once

#include <stdexcept>
#include <string>

namespace plitvane::ui {

/// An error of the folder and file views, carried out of the handler that met it to the
/// application's error box.
class ViewError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// The error box's words for a system error met while entering a folder: "File not found",
/// "Invalid filename", "Too many open files", "File access denied", or "I/O error N".
std::string folderErrorText(int error);

}  // namespace plitvane::ui
