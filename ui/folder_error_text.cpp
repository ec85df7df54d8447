#include "ui/folder_error_text.h"

namespace plitvane::ui {

std::string folderErrorText(std::error_code error) {
    if (error == std::errc::no_such_file_or_directory) {
        return "File not found";
    }
    if (error == std::errc::not_a_directory) {
        return "Invalid filename";
    }
    if (error == std::errc::too_many_files_open ||
        error == std::errc::too_many_files_open_in_system) {
        return "Too many open files";
    }
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) {
        return "File access denied";
    }
    return "I/O error " + std::to_string(error.value());
}

}  // namespace plitvane::ui
