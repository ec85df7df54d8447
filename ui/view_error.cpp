/*
 * Maps errno values to fixed texts, with related codes sharing one.
 */
#include "ui/view_error.h"

#include <cerrno>

namespace plitvane::ui {

std::string folderErrorText(int error) {
    switch (error) {
        case ENOENT:
            return "File not found";
        case ENOTDIR:
            return "Invalid filename";
        case EMFILE:
        case ENFILE:
            return "Too many open files";
        case EACCES:
        case EPERM:
            return "File access denied";
        default:
            // A code with no case above keeps its number: EIO, 5 on Linux, gives "I/O error 5".
            return "I/O error " + std::to_string(error);
    }
}

}  // namespace plitvane::ui
