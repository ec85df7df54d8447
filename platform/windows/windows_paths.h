#pragma once

// windows.h comes first: the shell's header rests on it.
#include <windows.h>

#include <shlobj.h>

#include <string>

#include "core/file_identity.h"

namespace plitvane {

/// The absolute form of `path` (WTF-8, perhaps relative) that the wide calls take beyond 260
/// units and with any name: "\\?\C:\…" or "\\?\UNC\server\share\…". Empty where the path cannot
/// be resolved.
std::wstring longPath(const std::string& path);

/// `name` in the folder `folder` (a long path); an absolute `name` is taken as it is.
std::wstring pathIn(const std::wstring& folder, const std::string& name);

/// A long path as people write it ("C:\…", "\\server\share\…"), in WTF-8.
std::string shownPath(const std::wstring& path);

/// A known folder of the user or the system (FOLDERID_Profile, FOLDERID_ProgramFiles…), in
/// WTF-8; empty where the system cannot tell it.
std::string knownFolderPath(REFKNOWNFOLDERID id);

/// Whether what `info` describes is a folder.
inline bool isFolder(const BY_HANDLE_FILE_INFORMATION& info) {
    return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

/// Volume serial number, file index, size and last write time of what `info` describes (the
/// time in nanoseconds since 1970, as on POSIX).
FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& info);

}  // namespace plitvane
