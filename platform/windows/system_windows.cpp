#include <windows.h>

#include <shlobj.h>

#include "core/messages/message_catalogue.h"
#include "core/undo/folder_journal_store.h"
#include "platform/folder_paths.h"
#include "platform/system.h"
#include "platform/windows/file_functions_windows.h"
#include "platform/windows/journal_folder_windows.h"
#include "platform/windows/windows_error.h"
#include "platform/windows/windows_paths.h"
#include "platform/windows/wtf8.h"

namespace plitvane {

std::unique_ptr<FileFunctions> makeFileLayer() {
    return std::make_unique<WindowsFileFunctions>();
}

std::unique_ptr<JournalStore> makeJournalStore() {
    return makeJournalStoreIn(WindowsJournalFolder::pathFromEnvironment());
}

std::unique_ptr<JournalStore> makeJournalStoreIn(std::string folder) {
    return std::make_unique<FolderJournalStore>(
        std::make_unique<WindowsJournalFolder>(std::move(folder)));
}

// A change notification of Windows costs nothing per entry: the window's toolkit watches.
std::unique_ptr<FolderChanges> makeFolderChanges() {
    return nullptr;
}

SystemHelp systemHelp() {
    return {
        .stopping = std::string(
            marked("Ctrl-C, Ctrl-Break and closing the console stop a run or an undo after its\n"
                   "current file; it then reports and exits with 130.")),
        .journals = "%LOCALAPPDATA%\\Plitvane\\runs",
        .replacedFiles = std::string(marked("goes to the Recycle Bin first (where the\n"
                                            "volume has none, into a hidden folder beside it)"))};
}

PathStyle systemPathStyle() {
    return PathStyle::Windows;
}

std::string currentFolder() {
    // Without a buffer the call gives the size with the terminating null, the second call the
    // length without it: for C:\Work, needed is 8 and length 7.
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    std::wstring folder(needed, L'\0');
    const DWORD length = GetCurrentDirectoryW(needed, folder.data());
    // A length of needed or more means that the current folder grew longer between the two calls.
    if (length == 0 || length >= needed) {
        return "C:\\";
    }
    folder.resize(length);
    return wtf8FromWide(folder);
}

namespace {

std::string programFolder() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A path cut short fills the whole buffer and gives its size, so that counts as failure too.
    // The empty result makes isProgramsPlace skip the test of the program's own folder.
    if (length == 0 || length >= path.size()) {
        return {};
    }
    path.resize(length);
    return parentFolderPath(wtf8FromWide(path), PathStyle::Windows);
}

// The path in upper case, in its normal form: Windows compares paths without regard to case.
std::string upperFolder(const std::string& folder) {
    const std::wstring wide = wideFromWtf8(normalFolderPath(folder, PathStyle::Windows));
    // Upper case keeps the length of UTF-16 text: each unit maps to one.
    std::wstring upper(wide.size(), L'\0');
    if (!wide.empty()) {
        LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.data(),
                      static_cast<int>(wide.size()), upper.data(), static_cast<int>(upper.size()),
                      nullptr, nullptr, 0);
    }
    return wtf8FromWide(upper);
}

// Where a program started by a shortcut of its own folder (an older install's, one the user
// made) finds itself: its own folder, the install folder above it, or anywhere under Program
// Files. Nobody means to rename there, and a
// first copy must not land there.
bool isProgramsPlace(const std::string& current) {
    const std::string upper = upperFolder(current);
    if (const std::string own = programFolder(); !own.empty()) {
        const std::string ownUpper = upperFolder(own);
        // For a program in C:\Apps\Tool\bin, both that folder and C:\Apps\Tool match, but no
        // folder below them: this is equality, not containment as for Program Files.
        if (upper == ownUpper || upper == parentFolderPath(ownUpper, PathStyle::Windows)) {
            return true;
        }
    }
    for (const KNOWNFOLDERID* id : {&FOLDERID_ProgramFiles, &FOLDERID_ProgramFilesX86}) {
        const std::string programs = knownFolderPath(*id);
        if (!programs.empty() && isWithinFolder(upper, upperFolder(programs), PathStyle::Windows)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string startingFolder() {
    const std::string current = currentFolder();
    if (!isProgramsPlace(current)) {
        return current;
    }
    const std::string profile = knownFolderPath(FOLDERID_Profile);
    // Without a known profile folder the current one stays, although it is a programs place.
    return profile.empty() ? current : profile;
}

}  // namespace plitvane
