/*
 * Carries Windows error codes in std::error_code. windowsError pairs a code with the one category
 * object, which finds the system's text for it and, through conditionOf, the std::errc value it
 * compares equal to. lastWindowsError reads the thread's last error, so it has to run before
 * another Windows call can overwrite that.
 */
#include "platform/windows/windows_error.h"

#include <windows.h>

#include <string>

#include "platform/windows/wtf8.h"

namespace plitvane {

namespace {

// Several codes may share a condition: ERROR_SHARING_VIOLATION and ERROR_LOCK_VIOLATION both equal
// device_or_resource_busy. The error_code keeps the exact number, for callers that must tell them
// apart.
std::errc conditionOf(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return std::errc::no_such_file_or_directory;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return std::errc::file_exists;
        case ERROR_ACCESS_DENIED:
        case ERROR_NETWORK_ACCESS_DENIED:
            return std::errc::permission_denied;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_BUSY:
            return std::errc::device_or_resource_busy;
        case ERROR_NOT_SAME_DEVICE:
            return std::errc::cross_device_link;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return std::errc::no_space_on_device;
        case ERROR_WRITE_PROTECT:
            return std::errc::read_only_file_system;
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_BUFFER_OVERFLOW:
            return std::errc::filename_too_long;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_PARAMETER:
            return std::errc::invalid_argument;
        case ERROR_DIRECTORY:
            return std::errc::not_a_directory;
        case ERROR_DIR_NOT_EMPTY:
            return std::errc::directory_not_empty;
        case ERROR_NOT_SUPPORTED:
        case ERROR_INVALID_FUNCTION:
            return std::errc::not_supported;
        case ERROR_CALL_NOT_IMPLEMENTED:
            return std::errc::function_not_supported;
        case ERROR_OPERATION_ABORTED:
        case ERROR_REQUEST_ABORTED:
            return std::errc::operation_canceled;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return std::errc::not_enough_memory;
        case ERROR_TOO_MANY_OPEN_FILES:
            return std::errc::too_many_files_open;
        // Takes every code not listed, 0 included, so success is to be tested by the error_code's
        // own bool and not by a condition.
        default:
            return std::errc::io_error;
    }
}

class WindowsErrorCategory final : public std::error_category {
  public:
    const char* name() const noexcept override { return "windows"; }

    std::string message(int code) const override {
        wchar_t* text = nullptr;
        // With ALLOCATE_BUFFER the system allocates the text and stores its address in `text`,
        // hence the cast of a pointer to a pointer. IGNORE_INSERTS leaves placeholders such as %1
        // as they stand, since no arguments are passed for them.
        const DWORD length = FormatMessageW(
            FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        // Where the system has no text, length is 0 and the pointer stays null, which LocalFree
        // accepts.
        std::wstring wide(text != nullptr ? text : L"", length);
        LocalFree(text);
        // System texts tend to end in a full stop and a line break: "Access is denied.\r\n"
        // becomes "Access is denied".
        while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' ||
                                 wide.back() == L' ' || wide.back() == L'.')) {
            wide.pop_back();
        }
        if (wide.empty()) {
            return "Windows error " + std::to_string(code);
        }
        return wtf8FromWide(wide);
    }

    // Comparing an error_code with a std::errc value comes through here.
    std::error_condition default_error_condition(int code) const noexcept override {
        return std::make_error_condition(conditionOf(static_cast<DWORD>(code)));
    }
};

}  // namespace

const std::error_category& windowsErrorCategory() {
    // Categories are compared by address, so all codes must share this one object. It is made on
    // first use, which the language makes thread-safe.
    static const WindowsErrorCategory category;
    return category;
}

std::error_code windowsError(unsigned long code) {
    // A code above the range of int turns negative here; the casts back to DWORD in the category
    // restore its bits.
    return {static_cast<int>(code), windowsErrorCategory()};
}

std::error_code lastWindowsError() {
    return windowsError(GetLastError());
}

}  // namespace plitvane
