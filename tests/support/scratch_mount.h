#pragma once

#include <cstddef>
#include <string>

#include "scratch_folder.h"

namespace plitvane::test {

/// A file system mounted on a scratch folder for one test, unmounted at its end: another path
/// to an existing folder (a bind mount), or a small file system of its own (tmpfs). Where this
/// process may not mount, nothing is mounted: `why()` says so, for the test to skip.
class ScratchMount {
  public:
    struct BindOf {
        std::string folder;
    };
    struct OfSize {
        std::size_t kib;
    };
    /// `folder` shown again at `path()`, where nothing can be written.
    struct ReadOnlyBindOf {
        std::string folder;
    };
    /// An empty exFAT file system of `kib` KiB, through FUSE (exfat-fuse), on a loop device: a
    /// file system of Windows' family, which finds names without regard to case.
    struct ExfatOfSize {
        std::size_t kib;
    };

    /// `folder` shown again at `path()`.
    explicit ScratchMount(const BindOf& bind);
    /// An empty file system of `kib` KiB at `path()`.
    explicit ScratchMount(OfSize size);
    explicit ScratchMount(const ReadOnlyBindOf& bind);
    explicit ScratchMount(ExfatOfSize size);
    ~ScratchMount();
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool mounted() const { return m_mounted; }
    /// Why nothing was mounted; empty when it was.
    const std::string& why() const { return m_why; }
    const std::string& path() const { return m_point.path(); }
    std::string pathOf(const std::string& name) const { return m_point.pathOf(name); }

  private:
    void tell(bool mounted, const char* what);

    ScratchFolder m_point;
    bool m_mounted = false;
    std::string m_why;
    std::string m_image;       // the file system's image, where it has one
    std::string m_loopDevice;  // the loop device that shows the image
};

}  // namespace plitvane::test
