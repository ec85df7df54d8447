#include <windows.h>

#include "platform/folder_paths.h"
#include "platform/system.h"
#include "platform/windows/file_functions_windows.h"
#include "platform/windows/journal_store_windows.h"
#include "platform/windows/windows_error.h"
#include "platform/windows/wtf8.h"

namespace plitvane {

std::unique_ptr<FileFunctions> makeFileLayer() {
    return std::make_unique<WindowsFileFunctions>();
}

std::unique_ptr<JournalStore> makeJournalStore() {
    return std::make_unique<WindowsJournalStore>(WindowsJournalStore::folderFromEnvironment());
}

SystemHelp systemHelp() {
    return {.stopping =
                "Ctrl-C, Ctrl-Break and closing the console stop a run or an undo after its\n"
                "current file; it then reports and exits with 130.",
            .journals = "%LOCALAPPDATA%\\Plitvane\\runs",
            .replacedFiles =
                "goes to the Recycle Bin first (where the\n"
                "volume has none, into a hidden folder beside it)"};
}

PathStyle systemPathStyle() {
    return PathStyle::Windows;
}

std::string currentFolder() {
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    std::wstring folder(needed, L'\0');
    const DWORD length = GetCurrentDirectoryW(needed, folder.data());
    if (length == 0 || length >= needed) {
        return "C:\\";
    }
    folder.resize(length);
    return wtf8FromWide(folder);
}

}  // namespace plitvane
