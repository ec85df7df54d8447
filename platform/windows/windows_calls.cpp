#include "platform/windows/windows_calls.h"

namespace plitvane {

HANDLE WindowsCalls::createFile(const wchar_t* path, DWORD access, DWORD share, DWORD disposition,
                                DWORD flags) {
    return CreateFileW(path, access, share, nullptr, disposition, flags, nullptr);
}

BOOL WindowsCalls::closeHandle(HANDLE handle) {
    return CloseHandle(handle);
}

BOOL WindowsCalls::moveFile(const wchar_t* from, const wchar_t* to, DWORD flags) {
    return MoveFileExW(from, to, flags);
}

BOOL WindowsCalls::getFileInformation(HANDLE file, BY_HANDLE_FILE_INFORMATION* info) {
    return GetFileInformationByHandle(file, info);
}

BOOL WindowsCalls::setFileInformation(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, void* info,
                                      DWORD size) {
    return SetFileInformationByHandle(file, kind, info, size);
}

BOOL WindowsCalls::readFile(HANDLE file, void* buffer, DWORD size, DWORD* read) {
    return ReadFile(file, buffer, size, read, nullptr);
}

BOOL WindowsCalls::writeFile(HANDLE file, const void* buffer, DWORD size, DWORD* written) {
    return WriteFile(file, buffer, size, written, nullptr);
}

namespace {

OVERLAPPED at(ULONGLONG offset) {
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

}  // namespace

BOOL WindowsCalls::readFileAt(HANDLE file, void* buffer, DWORD size, ULONGLONG offset,
                              DWORD* read) {
    OVERLAPPED position = at(offset);
    return ReadFile(file, buffer, size, read, &position);
}

BOOL WindowsCalls::writeFileAt(HANDLE file, const void* buffer, DWORD size, ULONGLONG offset,
                               DWORD* written) {
    OVERLAPPED position = at(offset);
    return WriteFile(file, buffer, size, written, &position);
}

BOOL WindowsCalls::deviceControl(HANDLE file, DWORD code) {
    DWORD returned = 0;
    return DeviceIoControl(file, code, nullptr, 0, nullptr, 0, &returned, nullptr);
}

BOOL WindowsCalls::flushFileBuffers(HANDLE file) {
    return FlushFileBuffers(file);
}

BOOL WindowsCalls::lockFile(HANDLE file, DWORD flags, DWORD offsetLow, DWORD offsetHigh) {
    OVERLAPPED at{};
    at.Offset = offsetLow;
    at.OffsetHigh = offsetHigh;
    return LockFileEx(file, flags, 0, 1, 0, &at);
}

BOOL WindowsCalls::unlockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh) {
    OVERLAPPED at{};
    at.Offset = offsetLow;
    at.OffsetHigh = offsetHigh;
    return UnlockFileEx(file, 0, 1, 0, &at);
}

BOOL WindowsCalls::createFolder(const wchar_t* path) {
    return CreateDirectoryW(path, nullptr);
}

BOOL WindowsCalls::removeFolder(const wchar_t* path) {
    return RemoveDirectoryW(path);
}

BOOL WindowsCalls::createHardLink(const wchar_t* link, const wchar_t* existing) {
    return CreateHardLinkW(link, existing, nullptr);
}

DWORD WindowsCalls::processId() {
    return GetCurrentProcessId();
}

bool WindowsCalls::processRuns(DWORD pid) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (process == nullptr) {
        return GetLastError() != ERROR_INVALID_PARAMETER;  // access denied: it runs
    }
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

BOOL WindowsCalls::readFolderEntries(HANDLE folder, bool fromStart, void* buffer, DWORD size) {
    return GetFileInformationByHandleEx(
        folder, fromStart ? FileFullDirectoryRestartInfo : FileFullDirectoryInfo, buffer, size);
}

BOOL WindowsCalls::volumeInformation(HANDLE file, DWORD* longestName, DWORD* flags,
                                     wchar_t* fileSystem, DWORD fileSystemSize) {
    return GetVolumeInformationByHandleW(file, nullptr, 0, nullptr, longestName, flags, fileSystem,
                                         fileSystemSize);
}

}  // namespace plitvane
