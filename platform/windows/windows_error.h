#pragma once

#include <system_error>

namespace plitvane {

/// Windows' error codes (GetLastError) as error codes of their own category: its message is the
/// system's text, and each compares equal to the std::errc condition it means, so that the
/// engine's tests (file_exists, cross_device_link…) hold on Windows too.
const std::error_category& windowsErrorCategory();

/// A Windows error code as an error code (0: no error).
std::error_code windowsError(unsigned long code);

/// The error that the last failing Windows call left.
std::error_code lastWindowsError();

}  // namespace plitvane
