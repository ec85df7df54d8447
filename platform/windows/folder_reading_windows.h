#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include "core/file_identity.h"
#include "core/plan/target_folder.h"
#include "core/result.h"
#include "platform/windows/windows_calls.h"

namespace plitvane {

/// An entry of a folder, as its reading gives it.
struct FolderEntry {
    std::wstring_view name;  // valid during the call that is given it
    DWORD attributes = 0;
    std::uint64_t size = 0;
};

/// Calls `each` with every entry of the folder at the long path `folder` ("." and ".." left
/// out), read in large fetches through `calls`.
std::error_code forEachEntry(WindowsCalls& calls, const std::wstring& folder,
                             const std::function<void(const FolderEntry&)>& each);

/// What a folder's volume allows: names compared without case, its longest name in UTF-16
/// units, Windows' name rules; and whether names can be taken from the run's `source` folder
/// (none given: the folder itself).
TargetTraits windowsFolderTraits(WindowsCalls& calls, const std::wstring& folder,
                                 bool isSourceFolder, const std::wstring& source = {});

/// How the file system of the folder at `folder` tells its files apart: FAT and exFAT number
/// them by where their entries stand.
FileNumbers windowsFileNumbers(WindowsCalls& calls, const std::wstring& folder);

/// Every entry of the folder at `folder`, hidden ones too, with its traits.
Result<TargetFolder> readWindowsFolder(WindowsCalls& calls, const std::wstring& folder,
                                       bool isSourceFolder, const std::wstring& source = {});

}  // namespace plitvane
