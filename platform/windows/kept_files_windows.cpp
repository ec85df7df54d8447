// Where a file replaced with consent is kept: a hidden folder beside its name, then the
// Recycle Bin of its volume.
#include "core/errors.h"
#include "platform/windows/file_functions_windows.h"
#include "platform/windows/handle_calls_windows.h"
#include "platform/windows/windows_error.h"
#include "platform/windows/windows_paths.h"

namespace plitvane {

namespace {

// The hidden folders beside their old names where replaced files are kept.
constexpr std::string_view kKeptPrefix = ".plitvane-kept-";
// The second name that holds a kept file while the Recycle Bin takes it.
constexpr const wchar_t* kSecondNameSuffix = L".plitvane-link";

// Whether a kept file stands beside its old name (hidden there), not in a Recycle Bin.
bool keptBeside(const TrashedFile& kept) {
    const std::string_view file(kept.file);
    const std::string_view folder = file.substr(0, file.find_last_of("\\/"));
    const std::size_t slash = folder.find_last_of("\\/");
    return folder.substr(slash == std::string_view::npos ? 0 : slash + 1).starts_with(kKeptPrefix);
}

}  // namespace

// A replaced file steps aside, under its own name, into a hidden folder beside it, from which it
// goes on into the Recycle Bin where the volume has one: there it shows under its own name.
Result<TrashedFile> WindowsFileFunctions::reserveTrash(const std::string& newName,
                                                       const BeforeReserving& beforeReserving) {
    const Result<HeldEntry> there = holdEntry(m_calls, targetPath(newName), 0, kShareAll);
    if (!there) {
        return there.error();
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string folder = std::string(kKeptPrefix) + std::to_string(m_calls.processId()) +
                                   "-" + std::to_string(++m_keptFolders);
        const Result<HeldEntry> taken = holdEntry(m_calls, targetPath(folder), 0, kShareAll);
        if (!taken && taken.error() == std::errc::no_such_file_or_directory) {
            TrashedFile place{.file = shownPath(targetPath(folder + "\\" + newName)),
                              .info = shownPath(targetPath(newName)),
                              .identity = identityOf(there->info)};
            if (beforeReserving) {
                if (const std::error_code error = beforeReserving(place)) {
                    return error;
                }
            }
            return place;
        }
    }
    return make_error_code(std::errc::file_exists);
}

// Moves the file at `newName` (exactly the file there: by its handle) into its kept folder,
// never replacing, then on into the Recycle Bin where it can; `kept` becomes the file that went
// and where it is.
std::error_code WindowsFileFunctions::keepAside(const std::string& newName, TrashedFile& kept) {
    Result<HeldEntry> held = holdEntry(m_calls, targetPath(newName), kRenaming, kShareAll);
    if (!held) {
        return held.error();
    }
    const std::wstring keptPath = longPath(kept.file);
    const std::wstring folder = keptPath.substr(0, keptPath.rfind(L'\\'));
    if (const std::error_code error = makeHiddenFolder(folder)) {
        return error;
    }
    if (const std::error_code error = renameHandle(m_calls, held->handle.get(), keptPath, false)) {
        m_calls.removeFolder(folder.c_str());
        return error;
    }
    kept.identity = identityOf(held->info);
    held->handle.reset();  // the shell moves it on by its name, and its folder goes after
    recycle(kept);
    return {};
}

// A folder that no list shows: made with the hidden attribute.
std::error_code WindowsFileFunctions::makeHiddenFolder(const std::wstring& folder) {
    if (m_calls.createFolder(folder.c_str()) == FALSE) {
        return lastWindowsError();
    }
    const Result<HeldEntry> made =
        holdEntry(m_calls, folder, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, kShareAll);
    const std::error_code error =
        made ? setAttributes(m_calls, made->handle.get(),
                             made->info.dwFileAttributes | FILE_ATTRIBUTE_HIDDEN)
             : made.error();
    if (error) {
        m_calls.removeFolder(folder.c_str());
    }
    return error;
}

// Moves a kept file on into its volume's Recycle Bin. A second name (a hard link) holds the file
// meanwhile, so that a shell that deletes it for good instead loses nothing; where no second
// name can be made (FAT), or the Recycle Bin cannot take it, the file stays in its kept folder.
void WindowsFileFunctions::recycle(TrashedFile& kept) {
    m_keptIn = KeptPlace::BesideName;
    const std::wstring keptPath = longPath(kept.file);
    const std::wstring linkPath = keptPath + kSecondNameSuffix;
    if (m_calls.createHardLink(linkPath.c_str(), keptPath.c_str()) == FALSE) {
        return;
    }
    const Result<std::wstring> recycled = m_recycleBin.recycle(keptPath);
    if (recycled.error() == FileError::NotTheSameFile) {
        kept.file = shownPath(linkPath);  // deleted for good: the second name holds the file
        return;
    }
    removeHeld(linkPath, kept.identity, false);
    if (!recycled) {
        return;
    }
    m_calls.removeFolder(keptPath.substr(0, keptPath.rfind(L'\\')).c_str());
    kept.file = shownPath(*recycled);
    m_keptIn = KeptPlace::Trash;
}

// Puts a kept file back under `to`, never replacing, if it is still the file that went there;
// its kept folder goes once empty. A second name that the way into the Recycle Bin gave it and
// could not take away again (a process killed in between) goes with it.
std::error_code WindowsFileFunctions::bringBack(const TrashedFile& kept, const std::wstring& to,
                                                FileNumbers numbers) {
    const std::wstring keptPath = longPath(kept.file);
    const Result<HeldEntry> held = holdEntry(m_calls, keptPath, kRenaming, kShareAll);
    if (!held) {
        return held.error();
    }
    const FileIdentity found = identityOf(held->info);
    const bool known = kept.identity != FileIdentity{};
    if (known && !stillTheSame(numbers, found, kept.identity)) {
        return FileError::NotTheSameFile;
    }
    if (const std::error_code error = renameHandle(m_calls, held->handle.get(), to, false)) {
        return error;
    }
    if (keptBeside(kept)) {
        removeHeld(keptPath + kSecondNameSuffix, found, false);
        m_calls.removeFolder(keptPath.substr(0, keptPath.rfind(L'\\')).c_str());
    }
    return {};
}

// A kept folder that a replace cut short left without its file goes; one that holds a file
// stays, as the system removes only empty folders.
void WindowsFileFunctions::dropTrashReservation(const TrashedFile& kept) {
    if (keptBeside(kept)) {
        const std::wstring keptPath = longPath(kept.file);
        m_calls.removeFolder(keptPath.substr(0, keptPath.rfind(L'\\')).c_str());
    }
}

std::error_code WindowsFileFunctions::restoreFromTrash(const TrashedFile& kept,
                                                       const std::string& listed) {
    return bringBack(kept, sourcePath(listed), fileNumbers(FolderSide::Source));
}

}  // namespace plitvane
