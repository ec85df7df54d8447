#include "batch/trash_freedesktop.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "batch/plain_io_posix.h"
#include "batch/user_folders_posix.h"

namespace plitvane {

namespace {

constexpr std::string_view kInfoSuffix = ".trashinfo";
constexpr std::size_t kNameMax = 255;

// The device of `path`, or of its nearest ancestor that exists (a trash not made yet lives on
// the file system of the folder it will be made in).
bool deviceOf(std::string path, dev_t& device) {
    struct stat st;
    while (lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT || path == "/") {
            return false;
        }
        path = parentOf(path);
    }
    device = st.st_dev;
    return true;
}

// The folder at the top of the volume that holds `path`: the highest ancestor on its device.
std::string mountTopOf(std::string path, dev_t device) {
    while (path != "/") {
        struct stat st;
        const std::string parent = parentOf(path);
        if (lstat(parent.c_str(), &st) != 0 || st.st_dev != device) {
            break;
        }
        path = parent;
    }
    return path;
}

// A folder of ours with mode 0700, made if missing; never a link, never someone else's.
int ownFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return errno;
    }
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        return errno;
    }
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() ? 0 : EPERM;
}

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
    std::size_t keep = std::min(name.size(), kNameMax - kInfoSuffix.size() - suffix.size());
    while (keep > 0 && keep < name.size() &&
           (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) {
        --keep;
    }
    return name.substr(0, keep) + suffix;
}

}  // namespace

FreedesktopTrash::FreedesktopTrash(std::string homeTrash) : m_homeTrash(std::move(homeTrash)) {}

std::string FreedesktopTrash::homeTrashFromEnvironment() {
    const std::string data = userBaseFolder("XDG_DATA_HOME", ".local/share");
    return data.empty() ? data : data + "/Trash";
}

int FreedesktopTrash::chooseTrash(const std::string& folderPath, dev_t device, std::string& trash,
                                  std::string& topdir) const {
    dev_t homeDevice = 0;
    if (!m_homeTrash.empty() && deviceOf(m_homeTrash, homeDevice) && homeDevice == device) {
        trash = m_homeTrash;
        topdir.clear();
        return makePrivateFolders(m_homeTrash);
    }
    topdir = mountTopOf(folderPath, device);
    const std::string base = topdir == "/" ? std::string() : topdir;
    const std::string uid = std::to_string(geteuid());
    struct stat shared;
    const std::string sharedTrash = base + "/.Trash";
    if (lstat(sharedTrash.c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) &&
        (shared.st_mode & S_ISVTX) != 0 && ownFolder(sharedTrash + "/" + uid) == 0) {
        trash = sharedTrash + "/" + uid;
        return 0;
    }
    trash = base + "/.Trash-" + uid;
    return ownFolder(trash);
}

int FreedesktopTrash::keep(int folder, const std::string& folderPath, const std::string& name,
                           TrashedFile& kept) const {
    struct stat file;
    if (fstatat(folder, name.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno;
    }
    std::string trash;
    std::string topdir;
    if (const int error = chooseTrash(folderPath, file.st_dev, trash, topdir)) {
        return error;
    }
    if (const int error = ownFolder(trash + "/files")) {
        return error;
    }
    if (const int error = ownFolder(trash + "/info")) {
        return error;
    }
    dev_t trashDevice = 0;
    if (!deviceOf(trash + "/files", trashDevice) || trashDevice != file.st_dev) {
        return EXDEV;
    }
    // A trash at the top of a volume tells the path from there, the home trash in full.
    std::string original = folderPath == "/" ? "/" + name : folderPath + "/" + name;
    if (!topdir.empty() && topdir != "/") {
        original = original.substr(topdir.size() + 1);
    }
    const std::string info = "[Trash Info]\nPath=" + percentEncoded(original) +
                             "\nDeletionDate=" + localTimeNow() + "\n";
    constexpr int kAttempts = 1000;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string entry = trashName(name, attempt);
        kept.file = trash + "/files/" + entry;
        kept.info = trash + "/info/" + entry + std::string(kInfoSuffix);
        // The info file claims the name: made first, never over another.
        const int fd = open(kept.info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return errno;
        }
        int error = writeAll(fd, info);
        if (error == 0 && fdatasync(fd) != 0) {
            error = errno;
        }
        if (close(fd) != 0 && error == 0) {
            error = errno;
        }
        if (error == 0 && linkat(folder, name.c_str(), AT_FDCWD, kept.file.c_str(), 0) != 0) {
            error = errno;
        }
        if (error == 0) {
            return 0;
        }
        unlink(kept.info.c_str());
        if (error != EEXIST) {
            kept = {};
            return error;
        }
    }
    kept = {};
    return EEXIST;
}

void FreedesktopTrash::drop(const TrashedFile& kept) {
    unlink(kept.file.c_str());
    unlink(kept.info.c_str());
}

int FreedesktopTrash::restore(const TrashedFile& kept, int folder, const std::string& name) {
    if (renameat2(AT_FDCWD, kept.file.c_str(), folder, name.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
            return errno;
        }
        // No RENAME_NOREPLACE here; a hard link fails on a taken name just the same.
        if (linkat(AT_FDCWD, kept.file.c_str(), folder, name.c_str(), 0) != 0) {
            return errno;
        }
        unlink(kept.file.c_str());
    }
    unlink(kept.info.c_str());
    return 0;
}

}  // namespace plitvane
