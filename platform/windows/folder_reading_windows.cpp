#include "platform/windows/folder_reading_windows.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/windows/handle_calls_windows.h"
#include "platform/windows/windows_error.h"
#include "platform/windows/wtf8.h"

namespace plitvane {

namespace {

// Room for a few hundred entries a call: fewer calls than one entry each, as a plain loop of
// FindNextFileW makes, and each entry as the file system gave it, with no copy to convert.
constexpr std::size_t kEntriesRoom = 64 * 1024;

// Calls `each` with the entries of one buffer; "." and ".." are left out.
void forEachEntryIn(const unsigned char* buffer,
                    const std::function<void(const FolderEntry&)>& each) {
    for (const unsigned char* at = buffer;;) {
        FILE_FULL_DIR_INFO info;
        std::memcpy(&info, at, offsetof(FILE_FULL_DIR_INFO, FileName));
        const std::wstring_view name(
            reinterpret_cast<const wchar_t*>(at + offsetof(FILE_FULL_DIR_INFO, FileName)),
            info.FileNameLength / sizeof(wchar_t));
        if (name != L"." && name != L"..") {
            each({.name = name,
                  .attributes = info.FileAttributes,
                  .size = static_cast<std::uint64_t>(info.EndOfFile.QuadPart)});
        }
        if (info.NextEntryOffset == 0) {
            return;
        }
        at += info.NextEntryOffset;
    }
}

}  // namespace

std::error_code forEachEntry(WindowsCalls& calls, const std::wstring& folder,
                             const std::function<void(const FolderEntry&)>& each) {
    const WindowsHandle handle(
        calls, calls.createFile(folder.c_str(), FILE_LIST_DIRECTORY, kShareAll, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS));
    if (!handle.valid()) {
        return lastWindowsError();
    }
    // Eight-byte units: the entries' 64-bit fields stand aligned in them.
    std::vector<std::uint64_t> buffer(kEntriesRoom / sizeof(std::uint64_t));
    const auto size = static_cast<DWORD>(buffer.size() * sizeof(std::uint64_t));
    for (bool first = true;; first = false) {
        if (calls.readFolderEntries(handle.get(), first, buffer.data(), size) == FALSE) {
            const DWORD error = GetLastError();
            // A folder with no entry at all (a drive's root) says so by "file not found".
            const bool end =
                error == ERROR_NO_MORE_FILES || (first && error == ERROR_FILE_NOT_FOUND);
            return end ? std::error_code() : windowsError(error);
        }
        forEachEntryIn(reinterpret_cast<const unsigned char*>(buffer.data()), each);
    }
}

namespace {

struct VolumeTraits {
    DWORD longestName = 0;
    DWORD flags = 0;
    std::wstring fileSystem;  // "NTFS", "FAT32", "exFAT", ...
};

VolumeTraits volumeOf(WindowsCalls& calls, const std::wstring& folder) {
    VolumeTraits traits;
    const WindowsHandle handle(calls, calls.createFile(folder.c_str(), 0, kShareAll, OPEN_EXISTING,
                                                       FILE_FLAG_BACKUP_SEMANTICS));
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
        forEachEntry(calls, folder, [&contents](const FolderEntry& entry) {
            const bool isFolder = (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            contents.add(wtf8FromWide(entry.name), isFolder ? EntryKind::Folder : EntryKind::File);
        });
    if (error) {
        return error;
    }
    contents.seal();
    return contents;
}

}  // namespace plitvane
