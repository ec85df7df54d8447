#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace plitvane {

/// Calls `visit` with the name (the file system's bytes) of every entry of the folder that a
/// file list shows: regular files and links to them, not hidden. Folders, links to folders,
/// dangling links and special files are left out. Returns 0, or errno when the folder cannot
/// be read.
int readFolderFiles(const std::string& folder, const std::function<void(std::string_view)>& visit);

/// Calls `visit` with the name of every sub-folder of the folder that a folder tree shows: folders
/// and links to folders, not hidden. Returns 0, or errno when the folder cannot be read.
int readSubfolders(const std::string& folder, const std::function<void(std::string_view)>& visit);

}  // namespace plitvane
