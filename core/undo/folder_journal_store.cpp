#include "core/undo/folder_journal_store.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "core/undo/journal_ids.h"

namespace plitvane {

namespace {

std::string fileNameOf(std::string_view id) {
    return std::string(id) + std::string(kJournalSuffix);
}

class JournalFileSink final : public JournalSink {
  public:
    explicit JournalFileSink(std::unique_ptr<JournalFile> file) : m_file(std::move(file)) {}
    ~JournalFileSink() override { writeOut(); }
    JournalFileSink(const JournalFileSink&) = delete;
    JournalFileSink& operator=(const JournalFileSink&) = delete;

    JournalFile& file() { return *m_file; }

    std::error_code writeOut() override {
        for (std::size_t done = 0; !m_error && done < m_lines.size();) {
            const Result<std::size_t> written =
                m_file->append(std::string_view(m_lines).substr(done));
            if (!written) {
                m_error = written.error();
            } else if (*written == 0) {
                m_error = make_error_code(std::errc::no_space_on_device);
            } else {
                done += *written;
            }
        }
        m_lines.clear();
        return m_error;
    }

    std::error_code secure() override {
        if (!writeOut()) {
            m_error = m_file->flush();
        }
        return m_error;
    }

  private:
    std::unique_ptr<JournalFile> m_file;
    std::error_code m_error;  // the first failure: no line after it counts
};

// The last byte of a file; a line end where there is none, or where it cannot be read.
char lastByteOf(JournalFile& file) {
    const Result<std::uint64_t> size = file.size();
    char last = '\n';
    if (size && *size > 0) {
        const Result<std::size_t> got = file.readAt(*size - 1, &last, 1);
        if (!got || *got != 1) {
            last = '\n';
        }
    }
    return last;
}

// Reads the journal in `file` a piece at a time.
Result<std::optional<Journal>> journalIn(JournalFile& file) {
    const Result<std::uint64_t> size = file.size();
    JournalReader reader(size ? *size : 0);
    std::vector<char> buffer(1 << 20);
    for (std::uint64_t offset = 0;;) {
        const Result<std::size_t> got = file.readAt(offset, buffer.data(), buffer.size());
        if (!got) {
            return got.error();
        }
        if (*got == 0) {
            return std::move(reader).finish();
        }
        reader.take(std::string_view(buffer.data(), *got));
        offset += *got;
    }
}

}  // namespace

FolderJournalStore::FolderJournalStore(std::unique_ptr<JournalFolder> folder)
    : m_folder(std::move(folder)) {}

Result<std::unique_ptr<JournalSink>> FolderJournalStore::create(JournalHeader& header) {
    if (m_folder->path().empty()) {
        return make_error_code(std::errc::no_such_file_or_directory);
    }
    if (const std::error_code error = m_folder->make()) {
        return error;
    }
    const JournalFolder::Now now = m_folder->now();
    const std::string stem = journalIdStem(now.utc, now.milliseconds);
    header.start = isoLocalTime(now.local, now.utcOffsetSeconds);
    for (int attempt = 1; attempt <= 100; ++attempt) {
        header.id = attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
        Result<std::unique_ptr<JournalSink>> started = startAs(header);
        if (started || started.error() != std::errc::file_exists) {
            return started;
        }
    }
    return make_error_code(std::errc::file_exists);
}

// The journal is written and flushed under a name that no reader takes, locked, and only then
// given its id's name: a journal under its id always has its header, and its lock from the
// start.
Result<std::unique_ptr<JournalSink>> FolderJournalStore::startAs(JournalHeader& header) {
    const std::string starting = header.id + std::string(kStartingJournalSuffix);
    Result<std::unique_ptr<JournalFile>> file = m_folder->createNew(starting);
    if (!file) {
        return file.error();
    }
    auto journal = std::make_unique<JournalFileSink>(std::move(*file));
    journal->lines() = journalHeaderText(header);
    std::error_code error = journal->file().tryLock();
    if (!error) {
        error = journal->secure();
    }
    if (!error) {
        error = m_folder->renameWithoutReplacing(journal->file(), starting, fileNameOf(header.id));
    }
    if (error) {
        m_folder->remove(journal->file(), starting);
        return error;
    }
    if (const std::error_code flushed = m_folder->flushEntries()) {
        return flushed;
    }
    removeOldest();
    return std::unique_ptr<JournalSink>(std::move(journal));
}

Result<std::vector<std::string>> FolderJournalStore::ids() {
    Result<Found> found = readFolder();
    if (!found) {
        return found.error();
    }
    return std::move(found->ids);
}

// An empty journal (a run killed before its header reached the disk) is no run: it is left
// out, and removed where no process holds it.
Result<FolderJournalStore::Found> FolderJournalStore::readFolder() {
    const Result<std::vector<JournalFolder::Entry>> entries = m_folder->list();
    if (!entries) {
        return entries.error() == std::errc::no_such_file_or_directory
                   ? Result(Found())  // no run yet
                   : Result<Found>(entries.error());
    }
    Found found;
    std::vector<std::string> empty;
    for (const JournalFolder::Entry& entry : *entries) {
        const std::string_view name(entry.name);
        if (name.ends_with(kStartingJournalSuffix)) {
            found.starting.push_back(entry.name);
            continue;
        }
        if (!name.ends_with(kJournalSuffix)) {
            continue;
        }
        const std::string_view id = name.substr(0, name.size() - kJournalSuffix.size());
        if (isJournalId(id)) {
            (entry.size == 0 ? empty : found.ids).emplace_back(id);
        }
    }
    for (const std::string& id : empty) {
        removeIfFree(fileNameOf(id));
    }
    std::sort(found.ids.begin(), found.ids.end(), std::greater<>());
    return found;
}

// Removes a journal that no run or undo holds (its process is gone).
void FolderJournalStore::removeIfFree(const std::string& name) {
    Result<std::unique_ptr<JournalFile>> file = m_folder->open(name, JournalAccess::Remove);
    if (file && !(*file)->tryLock()) {
        m_folder->remove(**file, name);
    }
}

// The oldest journals beyond the kept number go, and journals that a killed run left before
// they had their names.
void FolderJournalStore::removeOldest() {
    const Result<Found> found = readFolder();
    if (!found) {
        return;
    }
    for (std::size_t i = kKeptRuns; i < found->ids.size(); ++i) {
        removeIfFree(fileNameOf(found->ids[i]));
    }
    for (const std::string& name : found->starting) {
        removeIfFree(name);
    }
}

Result<Journal> FolderJournalStore::read(const std::string& id) {
    if (!isJournalId(id)) {
        return make_error_code(std::errc::no_such_file_or_directory);
    }
    const Result<std::unique_ptr<JournalFile>> file =
        m_folder->open(fileNameOf(id), JournalAccess::Read);
    if (!file) {
        return file.error();
    }
    Result<std::optional<Journal>> journal = journalIn(**file);
    if (!journal) {
        return journal.error();
    }
    if (!*journal) {
        return make_error_code(std::errc::invalid_argument);  // no journal of this program
    }
    return std::move(**journal);
}

bool FolderJournalStore::inUse(const std::string& id) {
    if (!isJournalId(id)) {
        return false;
    }
    const Result<std::unique_ptr<JournalFile>> file =
        m_folder->open(fileNameOf(id), JournalAccess::Read);
    return file && (*file)->lockedByAnother();
}

Result<std::unique_ptr<JournalSink>> FolderJournalStore::reopen(const std::string& id) {
    if (!isJournalId(id)) {
        return make_error_code(std::errc::no_such_file_or_directory);
    }
    Result<std::unique_ptr<JournalFile>> file =
        m_folder->open(fileNameOf(id), JournalAccess::Append);
    if (!file) {
        return file.error();
    }
    auto journal = std::make_unique<JournalFileSink>(std::move(*file));
    if (const std::error_code error = journal->file().tryLock()) {
        return error;
    }
    // A journal cut off mid-line gets its line end first, so that the new lines stand whole.
    if (lastByteOf(journal->file()) != '\n') {
        journal->lines() = "\n";
    }
    return std::unique_ptr<JournalSink>(std::move(journal));
}

}  // namespace plitvane
