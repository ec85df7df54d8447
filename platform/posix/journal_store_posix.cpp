/*
 * Keeps one journal file per run in a folder, named by the run's id plus a suffix. create writes
 * the header under a starting name, links the file to its id and then clears out old journals;
 * reopen continues an existing one, and read parses one whole. Whoever writes a journal holds a
 * lock on it for as long as its JournalFile lives, and inUse and removeIfFree go by that lock.
 * Because the lock belongs to the opening and not to the process, a journal held elsewhere in the
 * same process counts as held too.
 */
#include "platform/posix/journal_store_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "core/undo/journal_ids.h"
#include "platform/posix/directory_reader_posix.h"
#include "platform/posix/plain_io_posix.h"
#include "platform/posix/user_folders_posix.h"

namespace plitvane {

namespace {

constexpr std::string_view kSuffix = kJournalSuffix;
constexpr std::string_view kStartingSuffix = kStartingJournalSuffix;

// The lock of a journal: an open file description's own (OFD) lock on the whole file, like
// flock(2) gone with the last descriptor of its opening, but one that another process can look
// at without taking it.
struct flock wholeFile(short type) {
    // Start and length stay 0, which covers the whole file including what is appended later.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

// Takes the lock without waiting: device_or_resource_busy where another holds it.
std::error_code lockJournal(int fd) {
    // A write lock needs a descriptor open for writing, so callers open with O_RDWR.
    struct flock lock = wholeFile(F_WRLCK);
    if (fcntl(fd, F_OFD_SETLK, &lock) == 0) {
        return {};
    }
    return errno == EAGAIN || errno == EACCES ? make_error_code(std::errc::device_or_resource_busy)
                                              : lastError();
}

bool lockedByAnother(int fd) {
    struct flock lock = wholeFile(F_WRLCK);
    // This only asks, so a read-only descriptor will do. A query that fails counts as not locked.
    return fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

// Lines gather in memory through lines(); writeOut passes them to the file and secure also syncs
// it. Owns the descriptor and, through it, the journal's lock.
class JournalFile final : public JournalSink {
  public:
    JournalFile(PosixCalls& calls, int fd) : m_calls(calls), m_fd(fd) {}
    ~JournalFile() override {
        // Lines still waiting are written but not synced; a caller that needs them on disk must
        // call secure first. The close after it gives up the lock.
        writeOut();
        m_calls.close(m_fd);
    }
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    std::error_code writeOut() override {
        if (!m_error) {
            m_error = writeAll(m_calls, m_fd, m_lines);
        }
        // Cleared after a failure too. As m_error stays set, later lines are dropped as well, and
        // the file never goes on after a gap.
        m_lines.clear();
        return m_error;
    }

    std::error_code secure() override {
        // An empty error code means success, so the sync is reached only when all lines were
        // written. A failed sync is kept in m_error and stops later writes as well.
        if (!writeOut() && m_calls.sync(m_fd) != 0) {
            m_error = lastError();
        }
        return m_error;
    }

  private:
    PosixCalls& m_calls;
    int m_fd;
    std::error_code m_error;  // the first failure: no line after it counts
};

}  // namespace

PosixJournalStore::PosixJournalStore(std::string folder)
    : PosixJournalStore(std::move(folder), m_ownCalls) {}

PosixJournalStore::PosixJournalStore(std::string folder, PosixCalls& calls)
    : m_calls(calls), m_folder(std::move(folder)) {}

std::string PosixJournalStore::folderFromEnvironment() {
    const std::string state = userBaseFolder("XDG_STATE_HOME", ".local/state");
    return state.empty() ? state : state + "/plitvane/runs";
}

std::string PosixJournalStore::pathOf(std::string_view id) const {
    return m_folder + "/" + std::string(id) + std::string(kSuffix);
}

// The journal is written and flushed under a name that no reader takes, locked, and only then
// given its id's name: a journal under its id always has its header, and its lock from the
// start.
Result<std::unique_ptr<JournalSink>> PosixJournalStore::create(JournalHeader& header) {
    // folderFromEnvironment gives an empty path where no base folder is known; a path built on it
    // would start at the root.
    if (m_folder.empty()) {
        return make_error_code(std::errc::no_such_file_or_directory);
    }
    if (const std::error_code error = makePrivateFolders(m_calls, m_folder)) {
        return error;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm utc{};
    std::tm local{};
    gmtime_r(&now.tv_sec, &utc);
    localtime_r(&now.tv_sec, &local);
    const std::string stem = journalIdStem(utc, now.tv_nsec / 1000000);
    header.start = isoLocalTime(local, local.tm_gmtoff);
    // Runs that start in the same millisecond get the same stem: the first takes the stem itself,
    // the next stem-2, and so on up to stem-100, after which create gives up with file_exists.
    for (int attempt = 1; attempt <= 100; ++attempt) {
        header.id = attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
        const std::string starting = m_folder + "/" + header.id + std::string(kStartingSuffix);
        const int fd = m_calls.openAt(AT_FDCWD, starting.c_str(),
                                      O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return lastError();
        }
        auto journal = std::make_unique<JournalFile>(m_calls, fd);
        // Built anew on each attempt, since the header has to carry the id that the file is about
        // to be linked under.
        journal->lines() = journalHeaderText(header);
        std::error_code error = lockJournal(fd);
        if (!error) {
            error = journal->secure();
        }
        // A link fails with EEXIST where the id is taken, whereas a plain rename would replace the
        // other run's journal.
        if (!error && m_calls.linkAt(AT_FDCWD, starting.c_str(), AT_FDCWD,
                                     pathOf(header.id).c_str(), 0) != 0) {
            error = lastError();
        }
        // The starting name goes on success and on failure alike; after a successful link the file
        // lives on under its id.
        m_calls.unlinkAt(AT_FDCWD, starting.c_str());
        if (error == std::errc::file_exists) {
            // Leaving this round destroys `journal`, which closes the descriptor before the next
            // id is tried.
            continue;
        }
        if (!error) {
            // secure has synced the file's contents but not its name; the new entry needs the
            // folder flushed.
            error = flushFolder(m_calls, m_folder);
        }
        if (error) {
            return error;
        }
        // This run's own journal is locked through `journal`, so removeIfFree cannot get its lock
        // and leaves it alone.
        removeOldest();
        return std::unique_ptr<JournalSink>(std::move(journal));
    }
    return make_error_code(std::errc::file_exists);
}

Result<std::vector<std::string>> PosixJournalStore::ids() {
    std::vector<std::string> found;
    const int folder =
        m_calls.openAt(AT_FDCWD, m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (folder < 0) {
        if (errno == ENOENT) {
            return found;  // no run yet
        }
        return lastError();
    }
    std::vector<std::string> empty;
    const std::error_code error = readDirectory(folder, [&](int fd, const dirent& entry) {
        const std::string_view name(entry.d_name);
        // For a name shorter than the suffix the length wraps round to a huge number, which substr
        // cuts down to the whole name; ends_with then rejects it.
        const std::string_view id = name.substr(0, name.size() - kSuffix.size());
        if (!name.ends_with(kSuffix) || !isJournalId(id)) {
            return;
        }
        struct stat st;
        // An empty journal has no header to read, so it is left out of the result. One whose size
        // cannot be found out is listed, and so not removed here.
        if (m_calls.statAt(fd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_size == 0) {
            empty.emplace_back(id);
        } else {
            found.emplace_back(id);
        }
    });
    m_calls.close(folder);
    if (error) {
        return error;
    }
    // Removal waits until the folder has been read through, so that it does not change the entries
    // under the reader. An empty journal that someone still holds stays.
    for (const std::string& id : empty) {
        removeIfFree(pathOf(id));
    }
    // Descending order puts the greatest id first; removeOldest counts the journals to keep from
    // this end.
    std::sort(found.begin(), found.end(), std::greater<>());
    return found;
}

// Removes a journal that no run or undo holds (its process is gone).
void PosixJournalStore::removeIfFree(const std::string& path) {
    const int fd = m_calls.openAt(AT_FDCWD, path.c_str(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0) {
        return;
    }
    // The lock is held across the unlink, so nobody else can lock the journal between the check
    // and the removal. Closing the descriptor releases it.
    if (!lockJournal(fd)) {
        m_calls.unlinkAt(AT_FDCWD, path.c_str());
    }
    m_calls.close(fd);
}

// The oldest journals beyond the kept number go, and journals that a killed run left before
// they had their names.
void PosixJournalStore::removeOldest() {
    const Result<std::vector<std::string>> kept = ids();
    // The first kKeptRuns ids stay: with a limit of 3 and five ids, indexes 3 and 4 are tried.
    // Where ids() failed, nothing is removed in this step.
    for (std::size_t i = kKeptRuns; kept && i < kept->size(); ++i) {
        removeIfFree(pathOf((*kept)[i]));
    }
    const int folder =
        m_calls.openAt(AT_FDCWD, m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (folder < 0) {
        return;
    }
    std::vector<std::string> starting;
    readDirectory(folder, [&](int, const dirent& entry) {
        // Such a file may also belong to a run that is just starting; once that run has locked it,
        // removeIfFree passes it over.
        if (std::string_view(entry.d_name).ends_with(kStartingSuffix)) {
            starting.emplace_back(m_folder + "/" + entry.d_name);
        }
    });
    m_calls.close(folder);
    for (const std::string& path : starting) {
        removeIfFree(path);
    }
}

Result<Journal> PosixJournalStore::read(const std::string& id) {
    // The id becomes part of a path, so anything not shaped like a journal id is answered as not
    // found before a path is built.
    if (!isJournalId(id)) {
        return make_error_code(std::errc::no_such_file_or_directory);
    }
    const int fd = m_calls.openAt(AT_FDCWD, pathOf(id).c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) {
        return lastError();
    }
    std::string text;
    char buffer[65536];
    ssize_t got = 0;
    // A read may return less than the buffer holds, so only 0 marks the end; an interrupted read
    // is tried again.
    while ((got = m_calls.read(fd, buffer, sizeof buffer)) != 0) {
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            const std::error_code error = lastError();
            m_calls.close(fd);
            return error;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    m_calls.close(fd);
    std::optional<Journal> journal = parseJournal(text);
    if (!journal) {
        return make_error_code(std::errc::invalid_argument);  // no journal of this program
    }
    return std::move(*journal);
}

bool PosixJournalStore::inUse(const std::string& id) {
    if (!isJournalId(id)) {
        return false;
    }
    const int fd = m_calls.openAt(AT_FDCWD, pathOf(id).c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) {
        // A journal that cannot be opened counts as not in use, just like an invalid id.
        return false;
    }
    const bool locked = lockedByAnother(fd);
    m_calls.close(fd);
    return locked;
}

Result<std::unique_ptr<JournalSink>> PosixJournalStore::reopen(const std::string& id) {
    if (!isJournalId(id)) {
        return make_error_code(std::errc::no_such_file_or_directory);
    }
    const int fd = m_calls.openAt(AT_FDCWD, pathOf(id).c_str(), O_RDWR | O_APPEND | O_CLOEXEC, 0);
    if (fd < 0) {
        return lastError();
    }
    // Takes over the descriptor before the lock is tried, so the error return below closes it too.
    auto journal = std::make_unique<JournalFile>(m_calls, fd);
    // Locked before the last byte is looked at, so that no other holder of the lock is still
    // appending.
    if (const std::error_code error = lockJournal(fd)) {
        return error;
    }
    // A journal cut off mid-line gets its line end first, so that the new lines stand whole.
    struct stat st;
    // Starts as a line end, so an empty file, or one whose size cannot be read, gets nothing
    // added.
    char last = '\n';
    if (m_calls.fileStat(fd, &st) == 0 && st.st_size > 0 &&
        pread(fd, &last, 1, st.st_size - 1) != 1) {
        last = '\n';
    }
    if (last != '\n') {
        // Only buffered here: it reaches the file ahead of the caller's first lines, provided the
        // caller adds to lines() and does not replace them.
        journal->lines() = "\n";
    }
    return std::unique_ptr<JournalSink>(std::move(journal));
}

}  // namespace plitvane
