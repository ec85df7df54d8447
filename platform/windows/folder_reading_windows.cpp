#include "platform/windows/folder_reading_windows.h"

#include "platform/windows/windows_error.h"
#include "platform/windows/windows_paths.h"
#include "platform/windows/wtf8.h"

namespace plitvane {

std::error_code forEachEntry(const std::wstring& folder,
                             const std::function<void(const WIN32_FIND_DATAW&)>& each) {
    WIN32_FIND_DATAW entry;
    const std::wstring pattern = pathIn(folder, "*");
    HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        // A folder with no entry at all (a drive's root) says so by "file not found".
        return GetLastError() == ERROR_FILE_NOT_FOUND ? std::error_code() : lastWindowsError();
    }
    std::error_code error;
    do {
        const std::wstring_view name(entry.cFileName);
        if (name != L"." && name != L"..") {
            each(entry);
        }
    } while (FindNextFileW(find, &entry) != FALSE);
    if (GetLastError() != ERROR_NO_MORE_FILES) {
        error = lastWindowsError();
    }
    FindClose(find);
    return error;
}

TargetTraits windowsFolderTraits(const std::wstring& folder, bool isSourceFolder) {
    DWORD longest = 0;
    DWORD flags = 0;
    HANDLE handle =
        CreateFileW(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        if (GetVolumeInformationByHandleW(handle, nullptr, 0, nullptr, &longest, &flags, nullptr,
                                          0) == FALSE) {
            longest = 0;
            flags = 0;
        }
        CloseHandle(handle);
    }
    // A read-only volume (a CD, a locked card) is told; folder permissions are left to the run,
    // as asking for them would take an access check per folder.
    const bool readOnly = (flags & FILE_READ_ONLY_VOLUME) != 0;
    return {.comparison = NameComparison(true),
            .nameMax = longest > 0 ? longest : kUsualNameMax,
            .isSourceFolder = isSourceFolder,
            .system = NameSystem::Windows,
            .unwritable = readOnly ? windowsError(ERROR_WRITE_PROTECT) : std::error_code()};
}

Result<TargetFolder> readWindowsFolder(const std::wstring& folder, bool isSourceFolder) {
    TargetFolder contents(windowsFolderTraits(folder, isSourceFolder));
    const std::error_code error = forEachEntry(folder, [&contents](const WIN32_FIND_DATAW& entry) {
        const bool isFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        contents.add(wtf8FromWide(entry.cFileName), isFolder ? EntryKind::Folder : EntryKind::File);
    });
    if (error) {
        return error;
    }
    contents.seal();
    return contents;
}

}  // namespace plitvane
