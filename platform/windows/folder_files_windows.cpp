/*
 * Reads folders and their files straight from Windows for the platform-neutral core. One call
 * sorts a folder's entries into visible files, visible subfolders and the names that are otherwise
 * taken; another gives a single file's size, times and, on request, a photo's date; a third
 * identifies a folder through a handle. They share no state, so they need no order among
 * themselves. Paths are made long before any system call, and failures come back as error codes in
 * the result.
 */
#include "core/folder_files.h"
#include "platform/folder_paths.h"
#include "platform/photo_date.h"
#include "platform/system.h"
#include "platform/windows/folder_reading_windows.h"
#include "platform/windows/handle_calls_windows.h"
#include "platform/windows/windows_error.h"
#include "platform/windows/windows_paths.h"
#include "platform/windows/wtf8.h"

namespace plitvane {

// On Windows a hidden entry is one with the hidden attribute, whatever its name.
Result<FolderContents> readFolderContents(const std::string& folder, KeysWhileReading* keys) {
    const std::wstring path = longPath(folder);
    if (path.empty()) {
        return lastWindowsError();
    }
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return lastWindowsError();
    }
    // A path that names a file is refused here, before its volume is asked about or its entries
    // are read.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return windowsError(ERROR_DIRECTORY);
    }
    WindowsCalls calls;  // the system's own: it keeps no state
    // With no separate source given, both write-protection answers in the traits come from this
    // folder's own volume.
    FolderContents contents{.files = {},
                            .subfolders = {},
                            .others = TargetFolder(windowsFolderTraits(calls, path, true))};
    const std::error_code error =
        forEachEntry(calls, path, [&contents, keys](const FolderEntry& entry) {
            const bool hidden = (entry.attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
            const bool isFolder = (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            std::string name = wtf8FromWide(entry.name);
            // A hidden file goes into `others` alone, a visible folder into both `others` and
            // `subfolders`, a visible file into `files` alone. This must come before the moves
            // below, which empty `name`.
            if (hidden || isFolder) {
                contents.others.add(name, isFolder ? EntryKind::Folder : EntryKind::File);
            }
            if (hidden) {
                return;
            }
            if (isFolder) {
                contents.subfolders.push_back(std::move(name));
                return;
            }
            contents.files.push_back(std::move(name));
            if (keys != nullptr) {
                // Taken from the list because `name` has been moved from by now.
                keys->add(contents.files.back());
            }
        });
    // A reading that fails midway gives only the error, not the entries gathered so far.
    if (error) {
        return error;
    }
    return contents;
}

namespace {

// YYYYMMDDhhmmss of a file time on the local calendar.
std::int64_t localCalendarKey(const FILETIME& utc) {
    FILETIME local{};
    SYSTEMTIME time{};
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &time)) {
        // A time that can't be converted gives 0 instead of failing the whole file.
        return 0;
    }
    return calendarNumber(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute,
                          time.wSecond);
}

// Up to `count` bytes of the open file from `offset` on.
std::string readAt(HANDLE file, std::size_t offset, std::size_t count) {
    std::string bytes(count, '\0');
    // The position travels with the call, so reads can come in any order. It is split in two
    // halves: offset 0x100000010 becomes Offset 0x10 and OffsetHigh 1. Widening before the shift
    // keeps it defined where size_t has 32 bits.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    DWORD got = 0;
    if (!ReadFile(file, bytes.data(), static_cast<DWORD>(count), &got, &at)) {
        // A failed read, which includes one starting at or past the end, becomes an empty string;
        // a read that meets the end is cut to what arrived.
        got = 0;
    }
    bytes.resize(got);
    return bytes;
}

}  // namespace

// The attributes that a folder's reading gives, without a handle where no photo's date is
// asked for; a photo is opened for reading, shared with every other program.
Result<ListedFileFacts> listedFileFacts(const std::string& folder, const std::string& name,
                                        bool withTaken) {
    const std::wstring path = longPath(childPath(folder, name, PathStyle::Windows));
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (path.empty() || !GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        return lastWindowsError();
    }
    // Only the fields known without a handle are filled, so of the identity made from them just
    // size and modification time are used.
    BY_HANDLE_FILE_INFORMATION info{};
    info.dwFileAttributes = data.dwFileAttributes;
    info.ftLastWriteTime = data.ftLastWriteTime;
    info.nFileSizeHigh = data.nFileSizeHigh;
    info.nFileSizeLow = data.nFileSizeLow;
    const FileIdentity identity = identityOf(info);
    ListedFileFacts facts{.size = identity.size,
                          .modifiedSeconds = identity.modifiedSeconds,
                          .modifiedNanoseconds = identity.modifiedNanoseconds,
                          .modifiedLocal = localCalendarKey(data.ftLastWriteTime),
                          .taken = std::nullopt};
    if (withTaken) {
        const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        // A file that can't be opened merely has no date taken; its other facts are still
        // returned.
        if (file != INVALID_HANDLE_VALUE) {
            facts.taken = photoTakenIn([file](std::size_t offset, std::size_t count) {
                return readAt(file, offset, count);
            });
            // The reader above borrows the handle, so it is closed only once the date has been
            // looked for.
            CloseHandle(file);
        }
    }
    return facts;
}

Result<FileIdentity> folderIdentity(const std::string& folder) {
    const std::wstring path = longPath(folder);
    if (path.empty()) {
        return lastWindowsError();
    }
    // Opened as a folder with no access asked: nothing is held against others.
    WindowsCalls calls;
    // Backup semantics are what lets a folder be opened. Passing them alone replaces the default
    // flags, so a link is followed to the folder it leads to.
    const Result<HeldEntry> held = holdEntry(calls, path, 0, kShareAll, FILE_FLAG_BACKUP_SEMANTICS);
    if (!held) {
        return held.error();
    }
    // The same open succeeds on a plain file, hence this check.
    if (!isFolder(held->info)) {
        return windowsError(ERROR_DIRECTORY);
    }
    return identityOf(held->info);
}

}  // namespace plitvane
