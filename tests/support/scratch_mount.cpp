/*
 * Sets up a bind mount, a tmpfs or an exFAT image on a scratch folder and takes it down in the
 * destructor. A failed setup does not throw: it leaves m_mounted false and a reason in m_why. Bind
 * and tmpfs call mount() directly and take the reason from errno, while exFAT runs shell commands
 * and has fixed reasons.
 */
#include "scratch_mount.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace plitvane::test {

ScratchMount::ScratchMount(const BindOf& bind) {
    tell(mount(bind.folder.c_str(), path().c_str(), nullptr, MS_BIND, nullptr) == 0, "bind-mount");
}

// A bind mount is made read-only by mounting it again so.
ScratchMount::ScratchMount(const ReadOnlyBindOf& bind) : ScratchMount(BindOf{bind.folder}) {
    if (m_mounted &&
        mount(nullptr, path().c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        // After tell(false) the destructor unmounts nothing, so the writable bind has to go here.
        umount2(path().c_str(), MNT_DETACH);
        tell(false, "make a mount read-only");
    }
}

ScratchMount::ScratchMount(OfSize size) {
    // A size of 64 gives "size=64k,mode=0755".
    const std::string options = "size=" + std::to_string(size.kib) + "k,mode=0755";
    tell(mount("plitvane-test", path().c_str(), "tmpfs", 0, options.c_str()) == 0,
         "mount a file system");
}

namespace {

// The first line that `command` prints, and whether it succeeded.
bool runCommand(const std::string& command, std::string* firstLine = nullptr) {
    FILE* output = popen((command + " 2>/dev/null").c_str(), "r");
    if (output == nullptr) {
        return false;
    }
    char line[256] = {};
    for (bool first = true; std::fgets(line, sizeof line, output) != nullptr; first = false) {
        // The first line loses its newline, "/dev/loop0\n" becoming "/dev/loop0", so that it can
        // be put into a later command.
        if (first && firstLine != nullptr) {
            *firstLine = line;
            while (!firstLine->empty() && firstLine->back() == '\n') {
                firstLine->pop_back();
            }
        }
    }
    return pclose(output) == 0;  // read to its end: a command is not cut off by a closed pipe
}

}  // namespace

ScratchMount::ScratchMount(ExfatOfSize size) {
    // Beside the mount point, as the mount would hide a file inside it. Set before the commands
    // run, so that a half-made image is removed too.
    m_image = m_point.path() + ".img";
    const bool made = runCommand("truncate -s " + std::to_string(size.kib) + "K " + m_image) &&
                      runCommand("mkfs.exfat " + m_image);
    if (!made) {
        m_why = "no exFAT file system can be made here (exfatprogs)";
        return;
    }
    if (!runCommand("losetup -f --show " + m_image, &m_loopDevice) || m_loopDevice.empty()) {
        // An empty name tells the destructor that there is no loop device to detach.
        m_loopDevice.clear();
        m_why = "this process cannot set up a loop device here";
        return;
    }
    m_mounted = runCommand("mount.exfat-fuse " + m_loopDevice + " " + path());
    if (!m_mounted) {
        m_why = "this process cannot mount exFAT through FUSE here (exfat-fuse, /dev/fuse)";
    }
}

void ScratchMount::tell(bool mounted, const char* what) {
    m_mounted = mounted;
    if (!mounted) {
        m_why = std::string("this process cannot ") + what + " here: " + std::strerror(errno);
    }
}

ScratchMount::~ScratchMount() {
    if (m_mounted) {
        // MNT_DETACH could return with the file system still in use, and its loop device is
        // detached next.
        umount2(path().c_str(), m_loopDevice.empty() ? MNT_DETACH : 0);
    }
    if (!m_loopDevice.empty()) {
        runCommand("losetup -d " + m_loopDevice);
    }
    if (!m_image.empty()) {
        std::remove(m_image.c_str());
    }
}

}  // namespace plitvane::test
