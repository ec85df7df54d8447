#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plitvane {

/// How a system writes folder paths: POSIX ("/a/b", one root "/") or Windows ("C:\a\b", a root
/// per drive, and network roots "\\server\share\"; "/" taken as "\").
enum class PathStyle { Posix, Windows };

/// This system's style.
PathStyle systemPathStyle();

/// Whether `path` names a place without a current folder: "/..." on POSIX; on Windows a drive
/// root ("C:\...") or a network one ("\\server\share...").
bool isAbsolutePath(std::string_view path, PathStyle style);

/// `path` taken from `folder` where it is not absolute, as given where it is.
std::string absolutePathFrom(const std::string& folder, const std::string& path, PathStyle style);

/// The form a folder tree keeps: absolute, one separator between parts, no closing separator
/// but the root's ("/", "C:\", "\\server\share\"), a drive letter in upper case. "." and ".."
/// are taken by the path's words, as a shell takes them. A path with no root of this style
/// gets the style's first root ("/", "C:\").
std::string normalFolderPath(std::string_view path, PathStyle style);

/// The folder that holds `path`, in the normal form; a root holds itself.
std::string parentFolderPath(std::string_view path, PathStyle style);

/// The folders from the root down to `folder` (normal form): "/", "/a", "/a/b"; "C:\", "C:\a".
std::vector<std::string> foldersFromRoot(const std::string& folder, PathStyle style);

/// The last part of a normal folder path; a root is its own last part.
std::string lastPathPart(const std::string& folder, PathStyle style);

/// The path of `name` within the normal folder path `folder`.
std::string childPath(const std::string& folder, std::string_view name, PathStyle style);

/// How many parts below its root a normal folder path has: 0 for a root.
int pathDepth(const std::string& folder, PathStyle style);

/// Whether the folder path `folder` is `root` or lies within it, both in the normal form.
bool isWithinFolder(const std::string& folder, const std::string& root, PathStyle style);

}  // namespace plitvane
