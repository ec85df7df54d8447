#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/result.h"

namespace plitvane {

/// One open file of the journal folder. Each system gives these few primitives; what a journal
/// store does with them (naming, locking, repairing) is decided once, in FolderJournalStore.
class JournalFile {
  public:
    virtual ~JournalFile() = default;

    /// Takes the file's lock without waiting, for as long as this object lives:
    /// device_or_resource_busy where another opening holds it. The lock never blocks reading.
    virtual std::error_code tryLock() = 0;

    /// Whether another opening holds the lock now.
    virtual bool lockedByAnother() = 0;

    /// Appends some of `bytes` at the end; gives how many went, 0 where the disk is full.
    virtual Result<std::size_t> append(std::string_view bytes) = 0;

    /// Waits until what was appended stands on stable storage.
    virtual std::error_code flush() = 0;

    /// Reads up to `size` bytes from `offset` on; 0 at the end.
    virtual Result<std::size_t> readAt(std::uint64_t offset, char* bytes, std::size_t size) = 0;

    virtual Result<std::uint64_t> size() = 0;
};

/// How a journal file is opened.
enum class JournalAccess {
    Read,    // to read, never blocked by a lock
    Append,  // to add lines at its end
    Remove,  // to take its lock and remove it
};

/// The folder where the journals live, as each system keeps it.
class JournalFolder {
  public:
    struct Entry {
        std::string name;
        std::uint64_t size = 0;
    };

    /// When a journal starts: the same moment in UTC (to the millisecond) and in local time.
    struct Now {
        std::tm utc{};
        long milliseconds = 0;
        std::tm local{};
        long utcOffsetSeconds = 0;
    };

    virtual ~JournalFolder() = default;

    /// Makes the folder and the missing folders above it, private to the user.
    virtual std::error_code make() = 0;

    /// Makes a new file `name` for appending; file_exists where the name is taken.
    virtual Result<std::unique_ptr<JournalFile>> createNew(const std::string& name) = 0;

    virtual Result<std::unique_ptr<JournalFile>> open(const std::string& name,
                                                      JournalAccess access) = 0;

    /// The folder's entries with their sizes; no_such_file_or_directory where it does not exist.
    virtual Result<std::vector<Entry>> list() = 0;

    /// Gives `file`, open as `from`, the name `to` in the place of `from`, never replacing
    /// anything (file_exists); on failure `from` is left as it was.
    virtual std::error_code renameWithoutReplacing(JournalFile& file, const std::string& from,
                                                   const std::string& to) = 0;

    /// Removes `file`, open as `name`.
    virtual std::error_code remove(JournalFile& file, const std::string& name) = 0;

    /// Puts the folder's entries (names made, renamed or removed) on stable storage.
    virtual std::error_code flushEntries() = 0;

    virtual Now now() = 0;

    /// The folder's path, for messages; empty where the environment names no place for it.
    virtual std::string path() const = 0;
};

}  // namespace plitvane
