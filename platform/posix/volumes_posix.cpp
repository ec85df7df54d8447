// The volume list's questions to a Linux system: the mount table, sysfs for removable media,
// udev's by-label links for labels.

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/posix/mount_table.h"
#include "platform/volumes.h"

namespace plitvane {

namespace {

std::string realPath(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

std::string readFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// A partition's disk is the folder above it in sysfs; USB disks and memory cards count as
// removable whatever their flag says.
bool isRemovableDevice(const std::string& device) {
    const std::string node = realPath(device);
    const std::string name = node.substr(node.rfind('/') + 1);
    if (name.empty()) {
        return false;
    }
    std::string disk = realPath("/sys/class/block/" + name);
    if (disk.empty()) {
        return false;
    }
    if (!readFirstLine(disk + "/partition").empty()) {
        disk = disk.substr(0, disk.rfind('/'));
    }
    return readFirstLine(disk + "/removable") == "1" || disk.find("/usb") != std::string::npos ||
           name.starts_with("mmcblk");
}

// udev writes bytes of labels that would not make a file name as "\x20"; an escape that is
// not one (no two hex digits) stays as it stands.
std::string unescapeUdev(const std::string& text) {
    std::string label;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned value = 0;
        const char* digits = text.data() + i + 2;
        if (text.compare(i, 2, "\\x") == 0 && i + 3 < text.size() &&
            std::from_chars(digits, digits + 2, value, 16).ptr == digits + 2) {
            label += static_cast<char>(value);
            i += 3;
        } else {
            label += text[i];
        }
    }
    return label;
}

std::string labelOfDevice(const std::string& device) {
    const std::string node = realPath(device);
    DIR* dir = opendir("/dev/disk/by-label");
    if (dir == nullptr || node.empty()) {
        if (dir != nullptr) {
            closedir(dir);
        }
        return {};
    }
    std::string label;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.' &&
            realPath(std::string("/dev/disk/by-label/") + entry->d_name) == node) {
            label = unescapeUdev(entry->d_name);
            break;
        }
    }
    closedir(dir);
    return label;
}

bool isFolderPath(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::vector<Volume> mountedVolumes() {
    std::ifstream mounts("/proc/self/mounts");
    std::stringstream table;
    table << mounts.rdbuf();
    return volumesFromMountTable(table.str(), {isRemovableDevice, labelOfDevice, isFolderPath});
}

}  // namespace plitvane
