#include "scratch_mount.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

namespace plitvane::test {

ScratchMount::ScratchMount(const BindOf& bind) {
    tell(mount(bind.folder.c_str(), path().c_str(), nullptr, MS_BIND, nullptr) == 0, "bind-mount");
}

// A bind mount is made read-only by mounting it again so.
ScratchMount::ScratchMount(const ReadOnlyBindOf& bind) : ScratchMount(BindOf{bind.folder}) {
    if (m_mounted &&
        mount(nullptr, path().c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        umount2(path().c_str(), MNT_DETACH);
        tell(false, "make a mount read-only");
    }
}

ScratchMount::ScratchMount(OfSize size) {
    const std::string options = "size=" + std::to_string(size.kib) + "k,mode=0755";
    tell(mount("plitvane-test", path().c_str(), "tmpfs", 0, options.c_str()) == 0,
         "mount a file system");
}

void ScratchMount::tell(bool mounted, const char* what) {
    m_mounted = mounted;
    if (!mounted) {
        m_why = std::string("this process cannot ") + what + " here: " + std::strerror(errno);
    }
}

ScratchMount::~ScratchMount() {
    if (m_mounted) {
        umount2(path().c_str(), MNT_DETACH);
    }
}

}  // namespace plitvane::test
