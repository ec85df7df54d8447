#include "core/folder_files.h"
#include "platform/folder_paths.h"
#include "platform/system.h"
#include "platform/windows/folder_reading_windows.h"
#include "platform/windows/handle_calls_windows.h"
#include "platform/windows/windows_error.h"
#include "platform/windows/windows_paths.h"
#include "platform/windows/wtf8.h"

namespace plitvane {

// On Windows a hidden entry is one with the hidden attribute, whatever its name.
Result<FolderContents> readFolderContents(const std::string& folder) {
    const std::wstring path = longPath(folder);
    if (path.empty()) {
        return lastWindowsError();
    }
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return lastWindowsError();
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return windowsError(ERROR_DIRECTORY);
    }
    WindowsCalls calls;  // the system's own: it keeps no state
    FolderContents contents{.files = {},
                            .subfolders = {},
                            .others = TargetFolder(windowsFolderTraits(calls, path, true))};
    const std::error_code error =
        forEachEntry(calls, path, [&contents](const WIN32_FIND_DATAW& entry) {
            const bool hidden = (entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
            const bool isFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            std::string name = wtf8FromWide(entry.cFileName);
            if (hidden || isFolder) {
                contents.others.add(name, isFolder ? EntryKind::Folder : EntryKind::File);
            }
            if (hidden) {
                return;
            }
            if (isFolder) {
                contents.subfolders.push_back(std::move(name));
            } else {
                contents.files.push_back(std::move(name));
            }
        });
    if (error) {
        return error;
    }
    return contents;
}

// The attributes that a folder's reading gives: no handle is opened, none held against others.
Result<FileIdentity> listedFileFacts(const std::string& folder, const std::string& name) {
    const std::wstring path = longPath(childPath(folder, name, PathStyle::Windows));
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (path.empty() || !GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        return lastWindowsError();
    }
    BY_HANDLE_FILE_INFORMATION info{};
    info.dwFileAttributes = data.dwFileAttributes;
    info.ftLastWriteTime = data.ftLastWriteTime;
    info.nFileSizeHigh = data.nFileSizeHigh;
    info.nFileSizeLow = data.nFileSizeLow;
    return identityOf(info);
}

Result<FileIdentity> folderIdentity(const std::string& folder) {
    const std::wstring path = longPath(folder);
    if (path.empty()) {
        return lastWindowsError();
    }
    // Opened as a folder with no access asked: nothing is held against others.
    WindowsCalls calls;
    const Result<HeldEntry> held = holdEntry(calls, path, 0, kShareAll, FILE_FLAG_BACKUP_SEMANTICS);
    if (!held) {
        return held.error();
    }
    if (!isFolder(held->info)) {
        return windowsError(ERROR_DIRECTORY);
    }
    return identityOf(held->info);
}

}  // namespace plitvane
