#include "platform/posix/trash_freedesktop.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <optional>

#include "core/errors.h"
#include "core/plan/target_folder.h"
#include "platform/posix/plain_io_posix.h"
#include "platform/posix/rename_without_replacing.h"
#include "platform/posix/user_folders_posix.h"

namespace plitvane {

namespace {

constexpr std::string_view kInfoSuffix = ".trashinfo";

// A path as a URL path: every byte but the unreserved ones and "/" as %HH.
std::string percentEncoded(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || c == '-' || c == '_' || c == '.' ||
                           c == '~' || c == '/';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

std::string localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// The name in the trash: the file's own name, or with ".N" where that is taken; short enough
// that its info file's name still fits, cut at a character's start.
std::string trashName(const std::string& name, int attempt) {
    const std::string suffix = attempt == 0 ? std::string() : "." + std::to_string(attempt + 1);
    std::size_t keep = std::min(name.size(), kUsualNameMax - kInfoSuffix.size() - suffix.size());
    while (keep > 0 && keep < name.size() &&
           (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) {
        --keep;
    }
    return name.substr(0, keep) + suffix;
}

// What tells the mount of an entry: its mount id where the system gives one, else its device
// (then a bind mount looks like the file system it shows).
std::optional<std::uint64_t> mountKeyOf(PosixCalls& calls, int dirFd, const char* name, int flags) {
    std::uint64_t mount = 0;
    if (calls.mountOf(dirFd, name, flags, &mount) == 0) {
        return mount;
    }
    struct stat st;
    if (errno != ENOSYS || calls.statAt(dirFd, name, &st, flags) != 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(st.st_dev);
}

}  // namespace

FreedesktopTrash::FreedesktopTrash(PosixCalls& calls, std::string homeTrash)
    : m_calls(calls), m_homeTrash(std::move(homeTrash)) {}

std::string FreedesktopTrash::homeTrashFromEnvironment() {
    const std::string data = userBaseFolder("XDG_DATA_HOME", ".local/share");
    return data.empty() ? data : data + "/Trash";
}

// The mount of `path`, or of its nearest ancestor that exists (a trash not made yet lives
// where it will be made); nothing, with errno, where it cannot be told.
std::optional<std::uint64_t> FreedesktopTrash::mountOfPath(std::string path) const {
    for (;;) {
        const auto mount = mountKeyOf(m_calls, AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW);
        if (mount || errno != ENOENT || path == "/") {
            return mount;
        }
        path = parentOf(path);
    }
}

// The folder at the top of the mount `mount` that holds `path`: its highest ancestor on it;
// nothing, with errno, where a folder on the way cannot be looked at.
std::optional<std::string> FreedesktopTrash::mountTopOf(std::uint64_t mount,
                                                        std::string path) const {
    while (path != "/") {
        const std::string parent = parentOf(path);
        const auto parentMount = mountKeyOf(m_calls, AT_FDCWD, parent.c_str(), AT_SYMLINK_NOFOLLOW);
        if (!parentMount) {
            return std::nullopt;
        }
        if (*parentMount != mount) {
            break;
        }
        path = parent;
    }
    return path;
}

// A folder of ours with mode 0700, made if missing; never a link, never someone else's.
std::error_code FreedesktopTrash::ownFolder(const std::string& path) const {
    if (m_calls.makeFolder(AT_FDCWD, path.c_str(), 0700) == 0) {
        if (const std::error_code error = flushFolder(m_calls, parentOf(path))) {
            return error;
        }
    } else if (errno != EEXIST) {
        return lastError();
    }
    struct stat st;
    if (m_calls.statAt(AT_FDCWD, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return lastError();
    }
    return S_ISDIR(st.st_mode) && st.st_uid == m_calls.effectiveUser()
               ? std::error_code()
               : make_error_code(std::errc::operation_not_permitted);
}

std::error_code FreedesktopTrash::chooseTrash(int folder, const std::string& folderPath,
                                              std::string& trash, std::string& topdir) const {
    const auto folderMount = mountKeyOf(m_calls, folder, "", AT_EMPTY_PATH);
    if (!folderMount) {
        return lastError();
    }
    if (!m_homeTrash.empty()) {
        const auto homeMount = mountOfPath(m_homeTrash);
        if (!homeMount) {
            return lastError();
        }
        if (*homeMount == *folderMount) {
            trash = m_homeTrash;
            topdir.clear();
            return makePrivateFolders(m_calls, m_homeTrash);
        }
    }
    const auto top = mountTopOf(*folderMount, folderPath);
    if (!top) {
        return lastError();
    }
    topdir = *top;
    const std::string base = topdir == "/" ? std::string() : topdir;
    const std::string uid = std::to_string(m_calls.effectiveUser());
    struct stat shared;
    const std::string sharedTrash = base + "/.Trash";
    if (m_calls.statAt(AT_FDCWD, sharedTrash.c_str(), &shared, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(shared.st_mode) && (shared.st_mode & S_ISVTX) != 0 &&
        !ownFolder(sharedTrash + "/" + uid)) {
        trash = sharedTrash + "/" + uid;
        return {};
    }
    trash = base + "/.Trash-" + uid;
    return ownFolder(trash);
}

Result<TrashedFile> FreedesktopTrash::reserve(
    int folder, const std::string& folderPath, const std::string& name,
    const std::function<std::error_code(const TrashedFile&)>& beforeClaiming) const {
    struct stat file;
    if (m_calls.statAt(folder, name.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0) {
        return lastError();
    }
    std::string trash;
    std::string topdir;
    if (const std::error_code error = chooseTrash(folder, folderPath, trash, topdir)) {
        return error;
    }
    for (const char* part : {"/files", "/info"}) {
        if (const std::error_code error = ownFolder(trash + part)) {
            return error;
        }
    }
    // A trash at the top of a mount tells the path from there, the home trash in full.
    std::string original = folderPath == "/" ? "/" + name : folderPath + "/" + name;
    if (!topdir.empty() && topdir != "/") {
        original = original.substr(topdir.size() + 1);
    }
    const std::string info = "[Trash Info]\nPath=" + percentEncoded(original) +
                             "\nDeletionDate=" + localTimeNow() + "\n";
    constexpr int kAttempts = 1000;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string entry = trashName(name, attempt);
        TrashedFile kept{.file = trash + "/files/" + entry,
                         .info = trash + "/info/" + entry + std::string(kInfoSuffix),
                         .identity = identityOf(file)};
        if (beforeClaiming) {
            if (const std::error_code error = beforeClaiming(kept)) {
                return error;
            }
        }
        // The info file claims the name: made first, never over another.
        const int fd = m_calls.openAt(AT_FDCWD, kept.info.c_str(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return lastError();
        }
        struct stat stray;
        const bool fileFree =
            m_calls.statAt(AT_FDCWD, kept.file.c_str(), &stray, AT_SYMLINK_NOFOLLOW) != 0;
        std::error_code error =
            fileFree ? writeAll(m_calls, fd, info) : make_error_code(std::errc::file_exists);
        if (!error && m_calls.sync(fd) != 0) {
            error = lastError();
        }
        if (m_calls.close(fd) != 0 && !error) {
            error = lastError();
        }
        if (!error) {
            error = flushFolder(m_calls, trash + "/info");
        }
        if (!error) {
            return kept;
        }
        m_calls.unlinkAt(AT_FDCWD, kept.info.c_str());
        if (error != std::errc::file_exists) {
            return error;
        }
    }
    return make_error_code(std::errc::file_exists);
}

std::error_code FreedesktopTrash::moveIn(int folder, const std::string& name,
                                         TrashedFile& kept) const {
    if (const std::error_code error =
            renameWithoutReplacing(m_calls, folder, name.c_str(), AT_FDCWD, kept.file.c_str())) {
        return error;
    }
    // Not kept until the trash's folder holds it for sure: else it goes back.
    if (const std::error_code error = flushFolder(m_calls, parentOf(kept.file))) {
        renameWithoutReplacing(m_calls, AT_FDCWD, kept.file.c_str(), folder, name.c_str());
        return error;
    }
    struct stat st;
    if (m_calls.statAt(AT_FDCWD, kept.file.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        kept.identity = identityOf(st);
    }
    return {};
}

void FreedesktopTrash::drop(const TrashedFile& kept) const {
    m_calls.unlinkAt(AT_FDCWD, kept.info.c_str());
}

std::error_code FreedesktopTrash::restore(const TrashedFile& kept, int folder,
                                          const std::string& name, FileNumbers numbers) const {
    struct stat st;
    if (m_calls.statAt(AT_FDCWD, kept.file.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return lastError();
    }
    if (kept.identity.inode != 0 && !stillTheSame(numbers, identityOf(st), kept.identity)) {
        return FileError::NotTheSameFile;
    }
    if (const std::error_code error =
            renameWithoutReplacing(m_calls, AT_FDCWD, kept.file.c_str(), folder, name.c_str())) {
        return error;
    }
    m_calls.unlinkAt(AT_FDCWD, kept.info.c_str());
    return {};
}

}  // namespace plitvane
