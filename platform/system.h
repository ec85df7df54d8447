#pragma once

#include <memory>
#include <string>
#include <system_error>

#include "core/file_functions.h"
#include "core/file_identity.h"
#include "core/folder_files.h"
#include "core/plan/keys_while_reading.h"
#include "core/plan/list_order.h"
#include "core/plan/name_collation.h"
#include "core/undo/journal_store.h"
#include "platform/folder_changes.h"

namespace plitvane {

// The one place where a front end gets what this system provides to the engine. Each platform
// implements these (platform/posix/, platform/windows/); the build picks one.

/// This system's file layer, for one run or one undo at a time.
std::unique_ptr<FileFunctions> makeFileLayer();

/// Where this system keeps the journals of this user's runs.
std::unique_ptr<JournalStore> makeJournalStore();

/// The journals kept in `folder` instead, as this system keeps them.
std::unique_ptr<JournalStore> makeJournalStoreIn(std::string folder);

/// The list order in the rules of `localeName` ("ru_RU.UTF-8", "de_DE"; "", "C" and "POSIX"
/// give the root rules, which order each script alphabetically; Windows takes "" for the
/// user's locale).
std::unique_ptr<NameCollation> makeNameCollation(const std::string& localeName);

/// The locale that the environment names for collation: LC_ALL, else LC_COLLATE, else LANG
/// (none on Windows, where the user's locale decides).
std::string collationLocaleFromEnvironment();

/// Reads the folder in one pass, or tells why it cannot be read. Each file that it lists is
/// handed to `keys` (where given) as it is read.
Result<FolderContents> readFolderContents(const std::string& folder,
                                          KeysWhileReading* keys = nullptr);

/// What the list's order reads of the file `name` of `folder` (a link: of its file): its size,
/// the time of its last change, and with `withTaken` the date a photo's header gives.
Result<ListedFileFacts> listedFileFacts(const std::string& folder, const std::string& name,
                                        bool withTaken);

/// This system's own watch on folders, where it has one for an event loop to wait on; none
/// where a window watches through its toolkit (Windows) or the system gives no watch.
std::unique_ptr<FolderChanges> makeFolderChanges();

/// Which folder stands at `folder` now, told by where it lives (device and number): a folder
/// renamed, moved or put in another's place by someone else is no longer the one shown.
Result<FileIdentity> folderIdentity(const std::string& folder);

/// What the command line's help tells of this system: how a run is stopped, where the
/// journals are kept, what becomes of a file replaced with consent.
struct SystemHelp {
    std::string stopping;
    std::string journals;
    std::string replacedFiles;
};
SystemHelp systemHelp();

/// The process's current folder as an absolute path ("/" where it cannot be told).
std::string currentFolder();

/// Where the window opens when it is given no folder and remembers none: the folder it was
/// started from. On Windows a program started from its shortcut or Explorer starts in its own
/// folder, or the install folder above it, under Program Files, which nobody means: the user's
/// profile folder is taken instead of anywhere under Program Files.
std::string startingFolder();

}  // namespace plitvane
