#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plitvane {

/// What a watch on a folder tells of.
enum class FolderChange : std::uint8_t {
    Names,          // names come, go or move in the folder; the folder itself goes or moves
    NamesAndFiles,  // ... and the times, attributes and contents of its entries change
};

struct WatchedFolder {
    std::string path;  // the file system's bytes
    FolderChange changes = FolderChange::Names;
};

/// A watch on folders, for a window's event loop to wait on: the system's own, on a system
/// where watching a folder's names costs nothing per entry. (A Linux watch that also tells of
/// the entries' changes has the kernel mark every entry: 8 ms for 100,000, at every watch.)
class FolderChanges {
  public:
    virtual ~FolderChanges() = default;

    /// Watches these folders, and no others. A folder that cannot be watched (gone, not
    /// readable) is left out: its reading tells why.
    virtual void watch(const std::vector<WatchedFolder>& folders) = 0;
    /// What the event loop waits on: readable when changes wait to be taken (a descriptor).
    virtual std::intptr_t waitHandle() const = 0;
    /// The watched folders that changed since the last call, each once, in the order watched:
    /// every one where the system lost count. None when nothing waits.
    virtual std::vector<std::string> takeChanged() = 0;
};

}  // namespace plitvane
