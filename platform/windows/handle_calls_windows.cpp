#include "platform/windows/handle_calls_windows.h"

#include <cstring>
#include <memory>

#include "platform/windows/windows_error.h"

namespace plitvane {

namespace {

// FileRenameInfoEx and its flags, which older headers lack.
constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
constexpr DWORD kRenameReplaceIfExists = 0x1;
constexpr DWORD kRenamePosixSemantics = 0x2;
}  // namespace

// Renames the file of `handle` (opened with DELETE access) to `to`: exactly that file,
// whatever stands at its old name by then.
std::error_code renameHandle(WindowsCalls& calls, HANDLE handle, const std::wstring& to,
                             bool replacing) {
    const std::size_t bytes = sizeof(FILE_RENAME_INFO) + to.size() * sizeof(wchar_t);
    const auto buffer = std::make_unique<unsigned char[]>(bytes);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.get());
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(to.size() * sizeof(wchar_t));
    std::memcpy(info->FileName, to.c_str(), (to.size() + 1) * sizeof(wchar_t));
    if (replacing) {
        // One step that replaces, also a file that is open elsewhere; older systems take the
        // plain form.
        const DWORD flags = kRenameReplaceIfExists | kRenamePosixSemantics;
        std::memcpy(buffer.get(), &flags, sizeof flags);
        if (calls.setFileInformation(handle, kFileRenameInfoEx, info, static_cast<DWORD>(bytes)) !=
            FALSE) {
            return {};
        }
        const DWORD error = GetLastError();
        if (error != ERROR_INVALID_PARAMETER && error != ERROR_NOT_SUPPORTED &&
            error != ERROR_INVALID_FUNCTION && error != ERROR_CALL_NOT_IMPLEMENTED) {
            return windowsError(error);
        }
        std::memset(buffer.get(), 0, sizeof flags);
    }
    info->ReplaceIfExists = replacing ? TRUE : FALSE;
    return calls.setFileInformation(handle, FileRenameInfo, info, static_cast<DWORD>(bytes)) !=
                   FALSE
               ? std::error_code()
               : lastWindowsError();
}

// Marks the file of `handle` (opened with DELETE access) to go when its last handle closes.
std::error_code removeHandle(WindowsCalls& calls, HANDLE handle) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return calls.setFileInformation(handle, FileDispositionInfo, &disposition,
                                    sizeof disposition) != FALSE
               ? std::error_code()
               : lastWindowsError();
}

std::error_code removeEvenReadOnly(WindowsCalls& calls, HANDLE handle,
                                   const BY_HANDLE_FILE_INFORMATION& info) {
    constexpr DWORD kSettable = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_TEMPORARY;
    const DWORD attributes = info.dwFileAttributes & kSettable;
    const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (readOnly) {
        if (const std::error_code error =
                setAttributes(calls, handle, attributes & ~FILE_ATTRIBUTE_READONLY)) {
            return error;
        }
    }
    const std::error_code error = removeHandle(calls, handle);
    // The attribute is the file's, not its name's: where the file stays, or keeps another
    // name, it is read-only again.
    if (readOnly && (error || info.nNumberOfLinks > 1)) {
        setAttributes(calls, handle, attributes);
    }
    return error;
}

std::error_code setAttributes(WindowsCalls& calls, HANDLE handle, DWORD attributes) {
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
    return calls.setFileInformation(handle, FileBasicInfo, &basic, sizeof basic) != FALSE
               ? std::error_code()
               : lastWindowsError();
}

Result<BY_HANDLE_FILE_INFORMATION> informationOf(WindowsCalls& calls, HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info;
    if (calls.getFileInformation(handle, &info) == FALSE) {
        return lastWindowsError();
    }
    return info;
}

Result<HeldEntry> holdEntry(WindowsCalls& calls, const std::wstring& path, DWORD access,
                            DWORD share, DWORD flags) {
    WindowsHandle handle(calls,
                         calls.createFile(path.c_str(), access, share, OPEN_EXISTING, flags));
    if (!handle.valid()) {
        return lastWindowsError();
    }
    const Result<BY_HANDLE_FILE_INFORMATION> info = informationOf(calls, handle.get());
    if (!info) {
        return info.error();
    }
    return HeldEntry{std::move(handle), *info};
}

}  // namespace plitvane
