#include "platform/folder_paths.h"

#include <algorithm>

namespace plitvane {

namespace {

char separatorOf(PathStyle style) {
    return style == PathStyle::Windows ? '\\' : '/';
}

bool isDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A path's root in normal form and the rest after it; an empty root where it has none.
struct RootAndRest {
    std::string root;
    std::string rest;
};

RootAndRest windowsRoot(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    if (path.starts_with("\\\\?\\UNC\\")) {
        path = "\\\\" + path.substr(8);
    } else if (path.starts_with("\\\\?\\")) {
        path = path.substr(4);
    }
    if (path.size() >= 2 && isDriveLetter(path[0]) && path[1] == ':') {
        return {std::string{upper(path[0]), ':', '\\'}, path.substr(2)};
    }
    if (path.starts_with("\\\\")) {
        // "\\server\share": both parts make the root.
        const std::size_t server = path.find('\\', 2);
        if (server != std::string::npos && server > 2) {
            const std::size_t share = std::min(path.find('\\', server + 1), path.size());
            if (share > server + 1) {
                return {path.substr(0, share) + "\\", path.substr(share)};
            }
        }
    }
    return {"", path};
}

RootAndRest rootAndRest(std::string_view path, PathStyle style) {
    if (style == PathStyle::Windows) {
        return windowsRoot(std::string(path));
    }
    if (path.starts_with('/')) {
        return {"/", std::string(path.substr(1))};
    }
    return {"", std::string(path)};
}

std::string firstRoot(PathStyle style) {
    return style == PathStyle::Windows ? "C:\\" : "/";
}

// The length of the root at the start of a normal folder path.
std::size_t rootLength(const std::string& folder, PathStyle style) {
    return rootAndRest(folder, style).root.size();
}

}  // namespace

bool isAbsolutePath(std::string_view path, PathStyle style) {
    const RootAndRest split = rootAndRest(path, style);
    if (style == PathStyle::Posix || split.root.empty()) {
        return !split.root.empty();
    }
    // "C:name" is taken from the drive's own current folder: not absolute.
    return split.root.starts_with("\\\\") || split.rest.starts_with('\\');
}

std::string absolutePathFrom(const std::string& folder, const std::string& path, PathStyle style) {
    return isAbsolutePath(path, style) ? path : folder + separatorOf(style) + path;
}

std::string normalFolderPath(std::string_view path, PathStyle style) {
    const char separator = separatorOf(style);
    RootAndRest split = rootAndRest(path, style);
    std::vector<std::string_view> parts;
    const std::string_view rest(split.rest);
    for (std::size_t at = 0; at <= rest.size();) {
        const std::size_t end = std::min(rest.find(separator, at), rest.size());
        const std::string_view part = rest.substr(at, end - at);
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string normal = split.root.empty() ? firstRoot(style) : split.root;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            normal += separator;
        }
        normal += parts[i];
    }
    return normal;
}

std::string parentFolderPath(std::string_view path, PathStyle style) {
    const std::string normal = normalFolderPath(path, style);
    const std::size_t root = rootLength(normal, style);
    if (normal.size() == root) {
        return normal;
    }
    const std::size_t separator = normal.rfind(separatorOf(style));
    return separator == std::string::npos || separator < root ? normal.substr(0, root)
                                                              : normal.substr(0, separator);
}

std::vector<std::string> foldersFromRoot(const std::string& folder, PathStyle style) {
    const std::size_t root = rootLength(folder, style);
    std::vector<std::string> folders{folder.substr(0, root)};
    for (std::size_t at = root; at < folder.size();) {
        const std::size_t end = std::min(folder.find(separatorOf(style), at), folder.size());
        folders.push_back(folder.substr(0, end));
        at = end + 1;
    }
    return folders;
}

std::string lastPathPart(const std::string& folder, PathStyle style) {
    const std::size_t root = rootLength(folder, style);
    if (folder.size() <= root) {
        return folder;
    }
    const std::size_t separator = folder.rfind(separatorOf(style));
    return folder.substr(separator == std::string::npos || separator < root ? root : separator + 1);
}

std::string childPath(const std::string& folder, std::string_view name, PathStyle style) {
    std::string child = folder;
    if (child.empty() || child.back() != separatorOf(style)) {
        child += separatorOf(style);
    }
    child += name;
    return child;
}

int pathDepth(const std::string& folder, PathStyle style) {
    const std::size_t root = rootLength(folder, style);
    if (folder.size() <= root) {
        return 0;
    }
    return 1 + static_cast<int>(std::count(folder.begin() + static_cast<std::ptrdiff_t>(root),
                                           folder.end(), separatorOf(style)));
}

bool isWithinFolder(const std::string& folder, const std::string& root, PathStyle style) {
    if (!folder.starts_with(root)) {
        return false;
    }
    return folder.size() == root.size() || root.ends_with(separatorOf(style)) ||
           folder[root.size()] == separatorOf(style);
}

}  // namespace plitvane
