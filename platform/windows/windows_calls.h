#pragma once

#include <windows.h>

#include <utility>

namespace plitvane {

/// The Windows calls that the file layer and the journal store make, one virtual function
/// each, so that tests can make any of them fail. Each returns what the call returns and leaves
/// GetLastError as the call sets it. Paths are wide, in the \\?\ form.
class WindowsCalls {
  public:
    virtual ~WindowsCalls() = default;

    virtual HANDLE createFile(const wchar_t* path, DWORD access, DWORD share, DWORD disposition,
                              DWORD flags);
    virtual BOOL closeHandle(HANDLE handle);
    virtual BOOL moveFile(const wchar_t* from, const wchar_t* to, DWORD flags);
    virtual BOOL getFileInformation(HANDLE file, BY_HANDLE_FILE_INFORMATION* info);
    /// SetFileInformationByHandle: renames (FileRenameInfo, FileRenameInfoEx), removes
    /// (FileDispositionInfo), sets times and attributes (FileBasicInfo).
    virtual BOOL setFileInformation(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, void* info,
                                    DWORD size);
    virtual BOOL readFile(HANDLE file, void* buffer, DWORD size, DWORD* read);
    virtual BOOL writeFile(HANDLE file, const void* buffer, DWORD size, DWORD* written);
    /// ReadFile and WriteFile at `offset`, whatever the handle's own position; at or past the end
    /// a read fails with ERROR_HANDLE_EOF.
    virtual BOOL readFileAt(HANDLE file, void* buffer, DWORD size, ULONGLONG offset, DWORD* read);
    virtual BOOL writeFileAt(HANDLE file, const void* buffer, DWORD size, ULONGLONG offset,
                             DWORD* written);
    /// DeviceIoControl without buffers (FSCTL_SET_SPARSE).
    virtual BOOL deviceControl(HANDLE file, DWORD code);
    virtual BOOL flushFileBuffers(HANDLE file);
    virtual BOOL lockFile(HANDLE file, DWORD flags, DWORD offsetLow, DWORD offsetHigh);
    virtual BOOL unlockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh);
    virtual BOOL createFolder(const wchar_t* path);
    virtual BOOL removeFolder(const wchar_t* path);
    virtual BOOL createHardLink(const wchar_t* link, const wchar_t* existing);
    virtual DWORD processId();
    /// Whether the process `pid` still runs (OpenProcess fails for a process that is gone).
    virtual bool processRuns(DWORD pid);
    /// GetFileInformationByHandleEx of an open folder's next entries (FileFullDirectoryInfo;
    /// with `fromStart`, its first ones), as many as `buffer` holds; fails with
    /// ERROR_NO_MORE_FILES past the last.
    virtual BOOL readFolderEntries(HANDLE folder, bool fromStart, void* buffer, DWORD size);
    /// GetVolumeInformationByHandleW: the longest name, the flags and the file system's name.
    virtual BOOL volumeInformation(HANDLE file, DWORD* longestName, DWORD* flags,
                                   wchar_t* fileSystem, DWORD fileSystemSize);
};

/// A handle that closes itself.
class WindowsHandle {
  public:
    WindowsHandle(WindowsCalls& calls, HANDLE handle) : m_calls(calls), m_handle(handle) {}
    ~WindowsHandle() { reset(); }
    WindowsHandle(WindowsHandle&& other) noexcept
        : m_calls(other.m_calls), m_handle(std::exchange(other.m_handle, INVALID_HANDLE_VALUE)) {}
    WindowsHandle(const WindowsHandle&) = delete;
    WindowsHandle& operator=(const WindowsHandle&) = delete;

    bool valid() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }
    HANDLE get() const { return m_handle; }
    /// Closes the handle held, and holds `handle` instead.
    void reset(HANDLE handle = INVALID_HANDLE_VALUE) {
        if (valid()) {
            m_calls.closeHandle(m_handle);
        }
        m_handle = handle;
    }

  private:
    WindowsCalls& m_calls;
    HANDLE m_handle;
};

}  // namespace plitvane
