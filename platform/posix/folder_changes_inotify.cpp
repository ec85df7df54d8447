#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include "platform/folder_changes.h"
#include "platform/system.h"

namespace plitvane {

namespace {

// A folder's names, and the folder itself: events of the folder's own inode, so the kernel
// marks none of its entries.
constexpr std::uint32_t kNamesMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                     IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// Events on the entries themselves: a time or an attribute set, a file written and closed.
constexpr std::uint32_t kFilesMask = IN_ATTRIB | IN_CLOSE_WRITE;

std::uint32_t maskOf(FolderChange changes) {
    return changes == FolderChange::NamesAndFiles ? kNamesMask | kFilesMask : kNamesMask;
}

class InotifyFolderChanges final : public FolderChanges {
  public:
    explicit InotifyFolderChanges(int fd) : m_fd(fd) {}
    ~InotifyFolderChanges() override { close(m_fd); }
    InotifyFolderChanges(const InotifyFolderChanges&) = delete;
    InotifyFolderChanges& operator=(const InotifyFolderChanges&) = delete;

    void watch(const std::vector<WatchedFolder>& folders) override;
    std::intptr_t waitHandle() const override { return m_fd; }
    std::vector<std::string> takeChanged() override;

  private:
    struct Watch {
        std::string path;
        int descriptor = -1;
    };
    void markChanged(int descriptor, std::vector<bool>& changed) const;

    int m_fd;
    std::vector<Watch> m_watches;  // in the order asked
};

// The folders wanted are watched before the others are let go: a folder watched before and
// still wanted keeps its watch (its mask set anew), with no moment unwatched. Paths that lead to
// one folder share the kernel's watch, which is asked for what any of them wants.
void InotifyFolderChanges::watch(const std::vector<WatchedFolder>& folders) {
    std::vector<Watch> wanted;
    std::vector<std::uint32_t> masks;
    for (const WatchedFolder& folder : folders) {
        std::uint32_t mask = maskOf(folder.changes);
        const int descriptor = inotify_add_watch(m_fd, folder.path.c_str(), mask);
        if (descriptor < 0) {
            continue;
        }
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            if (wanted[i].descriptor == descriptor && (masks[i] | mask) != mask) {
                mask |= masks[i];
                inotify_add_watch(m_fd, folder.path.c_str(), mask);
            }
        }
        wanted.push_back({folder.path, descriptor});
        masks.push_back(mask);
    }
    for (const Watch& old : m_watches) {
        const bool kept = std::any_of(wanted.begin(), wanted.end(), [&old](const Watch& watch) {
            return watch.descriptor == old.descriptor;
        });
        if (!kept) {
            inotify_rm_watch(m_fd, old.descriptor);  // a second path to it finds it gone: no matter
        }
    }
    m_watches = std::move(wanted);
}

void InotifyFolderChanges::markChanged(int descriptor, std::vector<bool>& changed) const {
    for (std::size_t i = 0; i < m_watches.size(); ++i) {
        if (descriptor < 0 || m_watches[i].descriptor == descriptor) {
            changed[i] = true;
        }
    }
}

std::vector<std::string> InotifyFolderChanges::takeChanged() {
    std::vector<bool> changed(m_watches.size(), false);
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = read(m_fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;  // nothing more waits (the descriptor does not block)
        }
        for (std::size_t at = 0; at + sizeof(inotify_event) <= static_cast<std::size_t>(got);) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // A lost count (an overflowed queue) stands for a change in every folder.
            markChanged((event->mask & IN_Q_OVERFLOW) != 0 ? -1 : event->wd, changed);
            at += sizeof(inotify_event) + event->len;
        }
    }
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < m_watches.size(); ++i) {
        if (changed[i]) {
            paths.push_back(m_watches[i].path);
        }
    }
    return paths;
}

}  // namespace

std::unique_ptr<FolderChanges> makeFolderChanges() {
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
        return nullptr;  // no watch: F5 reads the folders
    }
    return std::make_unique<InotifyFolderChanges>(fd);
}

}  // namespace plitvane
