/*
 * Turns the text of a mount table into a list of volumes. A line is split at white space into
 * device, path and type, and only then unescaped, so a space inside a path cannot split it.
 * leftOut drops the mounts that are no volumes to a user, kindOf gives the others a kind, and the
 * kind decides where the label comes from. A map keyed by path lets later lines override earlier
 * ones and yields the sorted result. What the text cannot tell is asked of DeviceProbe, whose
 * functions may be empty.
 */
#include "platform/posix/mount_table.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "names/name_case.h"
#include "names/utf8.h"

namespace plitvane {

namespace {

// Compared with the whole type field, so a FUSE file system has to stand here with its full
// "fuse.NAME" form.
const std::set<std::string_view> kPseudoTypes = {
    "proc",        "sysfs",      "cgroup",    "cgroup2",    "devpts",      "devtmpfs",
    "mqueue",      "debugfs",    "tracefs",   "securityfs", "pstore",      "bpf",
    "configfs",    "fusectl",    "hugetlbfs", "autofs",     "binfmt_misc", "nsfs",
    "efivarfs",    "rpc_pipefs", "selinuxfs", "nfsd",       "squashfs",    "fuse.gvfsd-fuse",
    "fuse.portal", "fuse.lxcfs"};

const std::set<std::string_view> kNetworkTypes = {
    "nfs",  "nfs4",      "cifs", "smb3",       "smbfs",       "ncpfs", "afs",
    "ceph", "glusterfs", "9p",   "fuse.sshfs", "fuse.rclone", "davfs", "fuse.davfs2"};

// The test for a slash keeps names whole: "/run/lock" is under "/run", "/running" is not. The root
// has to come without a closing slash.
bool isUnder(const std::string& path, std::string_view root) {
    return path == root || (path.starts_with(root) && path[root.size()] == '/');
}

// Mount tables write a space, a tab, a new line and a backslash in octal: "\040".
std::string unescapeMountField(std::string_view field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A backslash without three octal digits behind it stays as plain text. "\040" gives 0 *
        // 64 + 4 * 8 + 0 = 32, a space.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string_view digits = field.substr(i + 1, 3);
            if (std::all_of(digits.begin(), digits.end(),
                            [](char c) { return c >= '0' && c <= '7'; })) {
                text += static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 +
                                          (digits[2] - '0'));
                i += 3;
                continue;
            }
        }
        text += field[i];
    }
    return text;
}

std::string lowerCase(std::string_view text) {
    std::string lower;
    for (const char32_t c : caseFolded(text)) {
        appendUtf8(lower, c);
    }
    return lower;
}

// The type decides before the device does, so isRemovable is asked only about /dev/ devices whose
// type has not settled the kind. Without that function such a device counts as fixed.
VolumeKind kindOf(const std::string& type, const std::string& device, const DeviceProbe& probe) {
    if (kNetworkTypes.contains(type)) {
        return VolumeKind::Network;
    }
    if (type == "iso9660" || type == "udf") {
        return VolumeKind::CdRom;
    }
    if (type == "tmpfs" || type == "ramfs") {
        return VolumeKind::Ram;
    }
    if (device.starts_with("/dev/") && probe.isRemovable && probe.isRemovable(device)) {
        return VolumeKind::Removable;
    }
    return VolumeKind::Fixed;
}

bool leftOut(const std::string& type, const std::string& path, const DeviceProbe& probe) {
    if (kPseudoTypes.contains(type) || isUnder(path, "/proc") || isUnder(path, "/sys")) {
        return true;
    }
    if (isUnder(path, "/run") && !isUnder(path, "/run/media")) {
        return true;  // the system's own run-time mounts
    }
    if (probe.isFolder && !probe.isFolder(path)) {
        return true;  // a single file mounted in place, as containers do with /etc/hosts
    }
    // An overlay is a system's root in a container; any other is the inside of one.
    return type == "overlay" && path != "/";
}

}  // namespace

std::vector<Volume> volumesFromMountTable(std::string_view table, const DeviceProbe& probe) {
    std::map<std::string, Volume> byPath;
    std::istringstream lines{std::string(table)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string source;
        std::string path;
        std::string type;
        // A line with fewer than three fields, an empty one included, is skipped; fields after the
        // third are not read.
        if (!(fields >> source >> path >> type)) {
            continue;
        }
        source = unescapeMountField(source);
        path = unescapeMountField(path);
        if (leftOut(type, path, probe)) {
            byPath.erase(path);  // a later mount hides the one below it
            continue;
        }
        Volume volume{path, kindOf(type, source, probe), {}};
        // A network source such as "//NAS/Films" is its own label, in folded case: "//nas/films".
        // Sources outside /dev/, such as that of a tmpfs, have no device to ask about.
        if (volume.kind == VolumeKind::Network) {
            volume.label = lowerCase(source);
        } else if (volume.kind != VolumeKind::Removable && source.starts_with("/dev/") &&
                   probe.labelOf) {
            volume.label = lowerCase(probe.labelOf(source));
        }
        byPath[path] = volume;
    }
    std::vector<Volume> volumes;
    volumes.reserve(byPath.size());
    for (auto& [path, volume] : byPath) {
        volumes.push_back(std::move(volume));
    }
    return volumes;
}

}  // namespace plitvane
