/*
 * Gives the journal store its folder on Linux: files in it are created, opened, listed, renamed
 * and removed by path, and an open one can be locked, appended to, read and flushed. Opening or
 * creating hands out a PosixJournalFile, which owns its descriptor and with it any lock taken
 * later by tryLock. Each file keeps a reference to the folder's PosixCalls, so a folder that uses
 * its own must outlive the files it hands out. Failures come back as error codes made from errno.
 */
#include "platform/posix/journal_folder_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/posix/directory_reader_posix.h"
#include "platform/posix/plain_io_posix.h"
#include "platform/posix/user_folders_posix.h"

namespace plitvane {

namespace {

// The lock of a journal: an open file description's own (OFD) lock on the whole file, like
// flock(2) gone with the last descriptor of its opening, but one that another process can look
// at without taking it.
struct flock wholeFile() {
    // The zeroed l_start and l_len mean from the first byte to the end, however far the file
    // grows. The OFD commands also require l_pid to be 0.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return lock;
}

class PosixJournalFile final : public JournalFile {
  public:
    // Takes over `fd`: the destructor closes it, which also lets go of the lock.
    PosixJournalFile(PosixCalls& calls, int fd) : m_calls(calls), m_fd(fd) {}
    ~PosixJournalFile() override { m_calls.close(m_fd); }
    PosixJournalFile(const PosixJournalFile&) = delete;
    PosixJournalFile& operator=(const PosixJournalFile&) = delete;

    std::error_code tryLock() override {
        struct flock lock = wholeFile();
        if (m_calls.lockControl(m_fd, F_OFD_SETLK, &lock) == 0) {
            return {};
        }
        // Either errno value may mean that another holds a conflicting lock; both become one code,
        // so that callers can tell "busy" from a real failure.
        return errno == EAGAIN || errno == EACCES
                   ? make_error_code(std::errc::device_or_resource_busy)
                   : lastError();
    }

    bool lockedByAnother() override {
        struct flock lock = wholeFile();
        // The kernel sets l_type to F_UNLCK where the lock could be had, and otherwise describes
        // the lock in the way. A lock taken through this same opening does not count, and a failed
        // query answers false.
        return m_calls.lockControl(m_fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    }

    Result<std::size_t> append(std::string_view bytes) override {
        ssize_t put = 0;
        // Only an interrupted call is repeated. The count returned may be less than bytes.size(),
        // and the rest is then up to the caller.
        while ((put = m_calls.write(m_fd, bytes.data(), bytes.size())) < 0 && errno == EINTR) {
        }
        return put < 0 ? Result<std::size_t>(lastError()) : static_cast<std::size_t>(put);
    }

    std::error_code flush() override {
        return m_calls.sync(m_fd) == 0 ? std::error_code() : lastError();
    }

    Result<std::size_t> readAt(std::uint64_t offset, char* bytes, std::size_t size) override {
        ssize_t got = 0;
        // As in append, a count below `size` is no error, so a caller that needs all the bytes has
        // to compare.
        while ((got = m_calls.readAt(m_fd, bytes, size, static_cast<off_t>(offset))) < 0 &&
               errno == EINTR) {
        }
        return got < 0 ? Result<std::size_t>(lastError()) : static_cast<std::size_t>(got);
    }

    Result<std::uint64_t> size() override {
        struct stat st;
        if (m_calls.fileStat(m_fd, &st) != 0) {
            return lastError();
        }
        return static_cast<std::uint64_t>(st.st_size);
    }

  private:
    PosixCalls& m_calls;
    int m_fd;
};

int openFlagsFor(JournalAccess access) {
    // A write lock needs a descriptor open for writing, so tryLock fails on a journal opened with
    // Read, while lockedByAnother still works. O_APPEND puts each write at the current end of the
    // file.
    return access == JournalAccess::Read ? O_RDONLY | O_CLOEXEC : O_RDWR | O_APPEND | O_CLOEXEC;
}

}  // namespace

PosixJournalFolder::PosixJournalFolder(std::string path)
    : PosixJournalFolder(std::move(path), m_ownCalls) {}

PosixJournalFolder::PosixJournalFolder(std::string path, PosixCalls& calls)
    : m_calls(calls), m_path(std::move(path)) {}

std::string PosixJournalFolder::pathFromEnvironment() {
    const std::string state = userBaseFolder("XDG_STATE_HOME", ".local/state");
    // An empty base stays empty, since appending to it would give "/plitvane/runs", a folder at
    // the root of the file system.
    return state.empty() ? state : state + "/plitvane/runs";
}

std::error_code PosixJournalFolder::make() {
    return makePrivateFolders(m_calls, m_path);
}

Result<std::unique_ptr<JournalFile>> PosixJournalFolder::createNew(const std::string& name) {
    const int fd = m_calls.openAt(AT_FDCWD, pathOf(name).c_str(),
                                  O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        return lastError();
    }
    return std::unique_ptr<JournalFile>(std::make_unique<PosixJournalFile>(m_calls, fd));
}

Result<std::unique_ptr<JournalFile>> PosixJournalFolder::open(const std::string& name,
                                                              JournalAccess access) {
    const int fd = m_calls.openAt(AT_FDCWD, pathOf(name).c_str(), openFlagsFor(access), 0);
    if (fd < 0) {
        return lastError();
    }
    return std::unique_ptr<JournalFile>(std::make_unique<PosixJournalFile>(m_calls, fd));
}

Result<std::vector<JournalFolder::Entry>> PosixJournalFolder::list() {
    const int folder =
        m_calls.openAt(AT_FDCWD, m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (folder < 0) {
        return lastError();
    }
    std::vector<Entry> entries;
    const std::error_code error = readDirectory(folder, [&](int fd, const dirent& entry) {
        struct stat st;
        // A symbolic link is measured itself, not the file it points to. `st` is read only when
        // the call succeeded, as it is not set otherwise.
        const bool known = m_calls.statAt(fd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0;
        // An entry that cannot be looked at counts as holding something: it is never removed.
        entries.push_back({entry.d_name, known ? static_cast<std::uint64_t>(st.st_size) : 1});
    });
    m_calls.close(folder);
    if (error) {
        return error;
    }
    return entries;
}

// A second name, then the first one goes: a link never replaces, and keeps the file's lock.
std::error_code PosixJournalFolder::renameWithoutReplacing(JournalFile&, const std::string& from,
                                                           const std::string& to) {
    // Fails with EEXIST where `to` is taken, and `from` is then left as it was.
    if (m_calls.linkAt(AT_FDCWD, pathOf(from).c_str(), AT_FDCWD, pathOf(to).c_str(), 0) != 0) {
        return lastError();
    }
    // The result is not looked at: the file already has its new name, and a failure here leaves it
    // under both.
    m_calls.unlinkAt(AT_FDCWD, pathOf(from).c_str());
    return {};
}

// Works by name, so the open file is not needed; its descriptor and lock last until it is closed.
std::error_code PosixJournalFolder::remove(JournalFile&, const std::string& name) {
    return m_calls.unlinkAt(AT_FDCWD, pathOf(name).c_str()) == 0 ? std::error_code() : lastError();
}

std::error_code PosixJournalFolder::flushEntries() {
    // Syncing a file does not cover its entry in the folder, so new, changed and removed names
    // need this flush of their own.
    return flushFolder(m_calls, m_path);
}

JournalFolder::Now PosixJournalFolder::now() {
    timespec now{};
    // One clock reading feeds all the fields, so the UTC and local times cannot fall on different
    // sides of a second.
    clock_gettime(CLOCK_REALTIME, &now);
    Now moment;
    gmtime_r(&now.tv_sec, &moment.utc);
    localtime_r(&now.tv_sec, &moment.local);
    // Cuts off rather than rounds: 987654321 ns gives 987, so the value stays within 0 to 999.
    moment.milliseconds = now.tv_nsec / 1000000;
    moment.utcOffsetSeconds = moment.local.tm_gmtoff;
    return moment;
}

std::unique_ptr<JournalStore> makePosixJournalStore(std::string folder, PosixCalls& calls) {
    return std::make_unique<FolderJournalStore>(
        std::make_unique<PosixJournalFolder>(std::move(folder), calls));
}

}  // namespace plitvane
