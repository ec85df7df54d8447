#pragma once

#include <windows.h>

namespace plitvane {

/// The console that the standard handle `which` (STD_INPUT_HANDLE, STD_OUTPUT_HANDLE,
/// STD_ERROR_HANDLE) is, or nullptr where it is a pipe, a file or a device.
inline HANDLE consoleOf(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr &&
                   GetConsoleMode(handle, &mode) != FALSE
               ? handle
               : nullptr;
}

}  // namespace plitvane
