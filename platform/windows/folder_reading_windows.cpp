/*
 * Walks a folder's entries and asks its volume what names and writes it allows. The walk passes
 * each entry to a callback, which readWindowsFolder uses to fill a TargetFolder that already has
 * the folder's traits. Traits and file numbering both rest on one volume query, which answers with
 * zeros and an empty name when it fails, so that callers fall back to usual values instead of
 * reporting an error.
 */
#include "platform/windows/folder_reading_windows.h"

#include "platform/windows/windows_error.h"
#include "platform/windows/windows_paths.h"
#include "platform/windows/wtf8.h"

namespace plitvane {

// `each` gets the same buffer on every call, so it must copy what it keeps. Entries met before a
// failure have already been passed on, so an error means that the caller holds a partial list.
std::error_code forEachEntry(WindowsCalls& calls, const std::wstring& folder,
                             const std::function<void(const WIN32_FIND_DATAW&)>& each) {
    WIN32_FIND_DATAW entry;
    const std::wstring pattern = pathIn(folder, "*");
    HANDLE find = calls.findFirstFile(pattern.c_str(), &entry);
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
    } while (calls.findNextFile(find, &entry) != FALSE);
    // findNextFile returns FALSE both at the end and on failure; only the last error tells them
    // apart. It is read before findClose, which may overwrite it.
    if (GetLastError() != ERROR_NO_MORE_FILES) {
        error = lastWindowsError();
    }
    calls.findClose(find);
    return error;
}

namespace {

struct VolumeTraits {
    DWORD longestName = 0;
    DWORD flags = 0;
    std::wstring fileSystem;  // "NTFS", "FAT32", "exFAT", ...
};

VolumeTraits volumeOf(WindowsCalls& calls, const std::wstring& folder) {
    VolumeTraits traits;
    // A folder can be opened only with FILE_FLAG_BACKUP_SEMANTICS; access 0 is enough to query its
    // volume.
    const WindowsHandle handle(
        calls,
        calls.createFile(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS));
    if (handle.valid()) {
        wchar_t fileSystem[MAX_PATH + 1] = {};
        if (calls.volumeInformation(handle.get(), &traits.longestName, &traits.flags, fileSystem,
                                    MAX_PATH + 1) == FALSE) {
            traits = {};
        } else {
            traits.fileSystem = fileSystem;
        }
    }
    return traits;
}

// A read-only volume (a CD, a locked card) is told; folder permissions are left to the run,
// as asking for them would take an access check per folder.
std::error_code whyUnwritable(const VolumeTraits& volume) {
    return (volume.flags & FILE_READ_ONLY_VOLUME) != 0 ? windowsError(ERROR_WRITE_PROTECT)
                                                       : std::error_code();
}

}  // namespace

FileNumbers windowsFileNumbers(WindowsCalls& calls, const std::wstring& folder) {
    const std::wstring fileSystem = volumeOf(calls, folder).fileSystem;
    // A query that failed leaves the name empty, which counts as Kept, as NTFS does.
    const bool fat = fileSystem == L"FAT" || fileSystem == L"FAT32" || fileSystem == L"exFAT";
    return fat ? FileNumbers::NotKept : FileNumbers::Kept;
}

TargetTraits windowsFolderTraits(WindowsCalls& calls, const std::wstring& folder,
                                 bool isSourceFolder, const std::wstring& source) {
    const VolumeTraits volume = volumeOf(calls, folder);
    // A longest name of 0 means that the volume did not answer, and kUsualNameMax stands in; NTFS
    // reports 255. A second volume is queried only for a separate source folder: with none given,
    // or with the source as the target, one answer serves both sides.
    return {.comparison = NameComparison(true),
            .nameMax = volume.longestName > 0 ? volume.longestName : kUsualNameMax,
            .isSourceFolder = isSourceFolder,
            .system = NameSystem::Windows,
            .unwritable = whyUnwritable(volume),
            .sourceUnwritable = source.empty() || isSourceFolder
                                    ? whyUnwritable(volume)
                                    : whyUnwritable(volumeOf(calls, source))};
}

Result<TargetFolder> readWindowsFolder(WindowsCalls& calls, const std::wstring& folder,
                                       bool isSourceFolder, const std::wstring& source) {
    TargetFolder contents(windowsFolderTraits(calls, folder, isSourceFolder, source));
    const std::error_code error =
        forEachEntry(calls, folder, [&contents](const WIN32_FIND_DATAW& entry) {
            const bool isFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            contents.add(wtf8FromWide(entry.cFileName),
                         isFolder ? EntryKind::Folder : EntryKind::File);
        });
    if (error) {
        return error;
    }
    contents.seal();
    return contents;
}

}  // namespace plitvane
