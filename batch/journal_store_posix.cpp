/*
 * Keeps each run's journal as one file in the store's folder, named by the run's id and a suffix.
 * create makes the file, writes the header and then removes surplus old journals. The sink it
 * returns gathers lines in memory and appends them on writeOut, while secure also syncs them to
 * disk. Ids start with the UTC time, so sorting them as text puts runs in order of time, which
 * removeOldest relies on. read and reopen check an id's characters before they build a path from
 * it.
 */
#include "batch/journal_store_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "batch/directory_reader_posix.h"
#include "batch/plain_io_posix.h"
#include "batch/user_folders_posix.h"

namespace plitvane {

namespace {

constexpr std::string_view kSuffix = ".journal";

// Ids are made here of digits and dashes; nothing else may reach a path.
bool validId(std::string_view id) {
    return !id.empty() && std::all_of(id.begin(), id.end(),
                                      [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

// Owns the descriptor and closes it. After the first failure writeOut discards the waiting lines
// and keeps returning that same error, so no later line is written behind a gap.
class JournalFile final : public JournalSink {
  public:
    explicit JournalFile(int fd) : m_fd(fd) {}
    // Lines still waiting are written here, but an error is lost and nothing is synced; a caller
    // that needs the result must call writeOut or secure first.
    ~JournalFile() override {
        writeOut();
        close(m_fd);
    }
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    int writeOut() override {
        if (m_error == 0) {
            m_error = writeAll(m_fd, m_lines);
        }
        m_lines.clear();
        return m_error;
    }

    int secure() override {
        if (writeOut() == 0 && fdatasync(m_fd) != 0) {
            m_error = errno;
        }
        return m_error;
    }

  private:
    int m_fd;
    int m_error = 0;  // the first failure: no line after it counts
};

// "20261215-143924-123": the time in UTC to the millisecond, which sorts as it passes.
std::string idStem(const timespec& now) {
    std::tm utc{};
    gmtime_r(&now.tv_sec, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    char millis[24];
    // Whole milliseconds, rounded down: 123456789 ns gives "-123" and 5000000 ns gives "-005". The
    // leading zeros keep text order the same as time order.
    std::snprintf(millis, sizeof millis, "-%03ld", now.tv_nsec / 1000000);
    return std::string(text) + millis;
}

// "2026-12-15T14:39:24+01:00": local time with its offset.
std::string isoLocalTime(const timespec& now) {
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    std::string iso(text);
    // %z yields "+0100", so a colon put in two characters before the end makes it "+01:00".
    if (iso.size() >= 5) {
        iso.insert(iso.size() - 2, ":");
    }
    return iso;
}

}  // namespace

PosixJournalStore::PosixJournalStore(std::string folder) : m_folder(std::move(folder)) {}

std::string PosixJournalStore::folderFromEnvironment() {
    const std::string state = userBaseFolder("XDG_STATE_HOME", ".local/state");
    return state.empty() ? state : state + "/plitvane/runs";
}

std::string PosixJournalStore::pathOf(std::string_view id) const {
    return m_folder + "/" + std::string(id) + std::string(kSuffix);
}

std::unique_ptr<JournalSink> PosixJournalStore::create(JournalHeader& header, int& error) {
    error = m_folder.empty() ? ENOENT : makePrivateFolders(m_folder);
    if (error != 0) {
        return nullptr;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::string stem = idStem(now);
    header.start = isoLocalTime(now);
    int fd = -1;
    // O_EXCL makes a taken id fail with EEXIST instead of opening another run's journal. The
    // second try appends "-2", the last "-100"; an error other than EEXIST ends the loop at once.
    for (int attempt = 1; fd < 0 && attempt <= 100; ++attempt) {
        header.id = attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
        fd = open(pathOf(header.id).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC,
                  0600);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    auto journal = std::make_unique<JournalFile>(fd);
    journal->lines() = journalHeaderText(header);
    // The header goes to the file before the sink is handed out; if that fails, the file is
    // unlinked so that no journal without a whole header stays behind.
    error = journal->writeOut();
    if (error != 0) {
        unlink(pathOf(header.id).c_str());
        return nullptr;
    }
    // Runs only once the new file exists, so the new journal counts among those kept.
    removeOldest();
    return journal;
}

std::vector<std::string> PosixJournalStore::ids(int& error) {
    std::vector<std::string> found;
    const int folder = open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        error = errno == ENOENT ? 0 : errno;  // no run yet
        return found;
    }
    error = readDirectory(folder, [&](int, const dirent& entry) {
        const std::string_view name(entry.d_name);
        if (name.ends_with(kSuffix) && validId(name.substr(0, name.size() - kSuffix.size()))) {
            found.emplace_back(name.substr(0, name.size() - kSuffix.size()));
        }
    });
    close(folder);
    // Descending order puts the newest id first.
    std::sort(found.begin(), found.end(), std::greater<>());
    return found;
}

// The read error is ignored on purpose of the order: an id past the first kKeptRuns in a partial
// list is also past them in the full one, so an incomplete read can only remove too few.
void PosixJournalStore::removeOldest() {
    int error = 0;
    const std::vector<std::string> kept = ids(error);
    for (std::size_t i = kKeptRuns; i < kept.size(); ++i) {
        unlink(pathOf(kept[i]).c_str());
    }
}

std::optional<Journal> PosixJournalStore::read(const std::string& id, int& error) {
    if (!validId(id)) {
        error = ENOENT;
        return std::nullopt;
    }
    const int fd = open(pathOf(id).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            close(fd);
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    auto journal = parseJournal(text);
    error = journal ? 0 : EINVAL;
    return journal;
}

std::unique_ptr<JournalSink> PosixJournalStore::reopen(const std::string& id, int& error) {
    if (!validId(id)) {
        error = ENOENT;
        return nullptr;
    }
    // Reading is needed as well as writing, because pread below looks at the last byte; O_APPEND
    // puts new lines at the end.
    const int fd = open(pathOf(id).c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    auto journal = std::make_unique<JournalFile>(fd);
    // A journal cut off mid-line gets its line end first, so that the new lines stand whole.
    struct stat st;
    char last = '\n';
    // An empty file, or one whose last byte cannot be read, counts as ending in a line end, and
    // nothing is added.
    if (fstat(fd, &st) == 0 && st.st_size > 0 && pread(fd, &last, 1, st.st_size - 1) != 1) {
        last = '\n';
    }
    if (last != '\n') {
        // Only queued here; it reaches the file with the next writeOut, ahead of the caller's own
        // lines if they are appended.
        journal->lines() = "\n";
    }
    error = 0;
    return journal;
}

}  // namespace plitvane
