#include "platform/windows/journal_store_windows.h"

#include <algorithm>
#include <cstdlib>

#include "core/undo/journal_ids.h"
#include "platform/windows/folder_reading_windows.h"
#include "platform/windows/handle_calls_windows.h"
#include "platform/windows/windows_error.h"
#include "platform/windows/windows_paths.h"
#include "platform/windows/wtf8.h"

namespace plitvane {

namespace {

// Lines are only ever added at the end.
constexpr DWORD kAppending = GENERIC_READ | FILE_APPEND_DATA | DELETE | SYNCHRONIZE;
// The byte that a holder locks: far beyond any journal's end, so that reading is never blocked.
constexpr DWORD kLockLow = 0;
constexpr DWORD kLockHigh = 0x7FFFFFFF;

// Takes the lock without waiting: device_or_resource_busy where another holds it.
std::error_code lockJournal(WindowsCalls& calls, HANDLE file) {
    if (calls.lockFile(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, kLockLow,
                       kLockHigh) != FALSE) {
        return {};
    }
    return GetLastError() == ERROR_LOCK_VIOLATION
               ? make_error_code(std::errc::device_or_resource_busy)
               : lastWindowsError();
}

class JournalFile final : public JournalSink {
  public:
    JournalFile(WindowsCalls& calls, HANDLE file) : m_calls(calls), m_file(calls, file) {}
    ~JournalFile() override { writeOut(); }
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    HANDLE handle() const { return m_file.get(); }

    std::error_code writeOut() override {
        for (std::size_t done = 0; !m_error && done < m_lines.size();) {
            const auto piece =
                static_cast<DWORD>(std::min<std::size_t>(m_lines.size() - done, 1u << 30));
            DWORD written = 0;
            if (m_calls.writeFile(m_file.get(), m_lines.data() + done, piece, &written) == FALSE) {
                m_error = lastWindowsError();
            } else if (written == 0) {
                m_error = windowsError(ERROR_DISK_FULL);
            }
            done += written;
        }
        m_lines.clear();
        return m_error;
    }

    std::error_code secure() override {
        if (!writeOut() && m_calls.flushFileBuffers(m_file.get()) == FALSE) {
            m_error = lastWindowsError();
        }
        return m_error;
    }

  private:
    WindowsCalls& m_calls;
    WindowsHandle m_file;
    std::error_code m_error;  // the first failure: no line after it counts
};

}  // namespace

WindowsJournalStore::WindowsJournalStore(std::string folder)
    : WindowsJournalStore(std::move(folder), m_ownCalls) {}

WindowsJournalStore::WindowsJournalStore(std::string folder, WindowsCalls& calls)
    : m_calls(calls), m_folder(std::move(folder)) {}

std::string WindowsJournalStore::folderFromEnvironment() {
    const wchar_t* base = _wgetenv(L"LOCALAPPDATA");
    if (base == nullptr || *base == L'\0') {
        return {};
    }
    return wtf8FromWide(base) + "\\Plitvane\\runs";
}

std::wstring WindowsJournalStore::pathOf(std::string_view fileName) const {
    return pathIn(longPath(m_folder), std::string(fileName));
}

std::error_code WindowsJournalStore::makeFolders() {
    const std::wstring path = longPath(m_folder);
    if (path.empty()) {
        return lastWindowsError();
    }
    return makeFolderAndParents(path);
}

// Makes `path` and, where its parent is missing too, the parent first.
std::error_code WindowsJournalStore::makeFolderAndParents(const std::wstring& path) {
    if (m_calls.createFolder(path.c_str()) != FALSE || GetLastError() == ERROR_ALREADY_EXISTS) {
        return {};
    }
    const std::size_t cut = path.rfind(L'\\');
    if (GetLastError() != ERROR_PATH_NOT_FOUND || cut == std::wstring::npos || cut < 7) {
        return lastWindowsError();
    }
    if (const std::error_code error = makeFolderAndParents(path.substr(0, cut))) {
        return error;
    }
    return m_calls.createFolder(path.c_str()) != FALSE || GetLastError() == ERROR_ALREADY_EXISTS
               ? std::error_code()
               : lastWindowsError();
}

// The journal is written and flushed under a name that no reader takes, locked, and only then
// given its id's name: a journal under its id always has its header, and its lock from the
// start.
Result<std::unique_ptr<JournalSink>> WindowsJournalStore::create(JournalHeader& header) {
    if (m_folder.empty()) {
        return make_error_code(std::errc::no_such_file_or_directory);
    }
    if (const std::error_code error = makeFolders()) {
        return error;
    }
    SYSTEMTIME utcNow;
    GetSystemTime(&utcNow);
    SYSTEMTIME localNow;
    SystemTimeToTzSpecificLocalTime(nullptr, &utcNow, &localNow);
    auto calendar = [](const SYSTEMTIME& t) {
        std::tm tm{};
        tm.tm_year = t.wYear - 1900;
        tm.tm_mon = t.wMonth - 1;
        tm.tm_mday = t.wDay;
        tm.tm_hour = t.wHour;
        tm.tm_min = t.wMinute;
        tm.tm_sec = t.wSecond;
        return tm;
    };
    FILETIME utcFile;
    FILETIME localFile;
    SystemTimeToFileTime(&utcNow, &utcFile);
    SystemTimeToFileTime(&localNow, &localFile);
    auto ticks = [](const FILETIME& f) {
        return static_cast<long long>((static_cast<unsigned long long>(f.dwHighDateTime) << 32) |
                                      f.dwLowDateTime);
    };
    const long offset = static_cast<long>((ticks(localFile) - ticks(utcFile)) / 10'000'000);
    const std::string stem = journalIdStem(calendar(utcNow), utcNow.wMilliseconds);
    header.start = isoLocalTime(calendar(localNow), offset);
    for (int attempt = 1; attempt <= 100; ++attempt) {
        header.id = attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
        const std::wstring starting = pathOf(header.id + std::string(kStartingJournalSuffix));
        HANDLE file = m_calls.createFile(starting.c_str(), kAppending, kShareAll, CREATE_NEW,
                                         FILE_ATTRIBUTE_NORMAL);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS) {
                continue;
            }
            return lastWindowsError();
        }
        auto journal = std::make_unique<JournalFile>(m_calls, file);
        journal->lines() = journalHeaderText(header);
        std::error_code error = lockJournal(m_calls, file);
        if (!error) {
            error = journal->secure();
        }
        if (!error) {
            error =
                renameHandle(m_calls, file, pathOf(header.id + std::string(kJournalSuffix)), false);
        }
        if (error) {
            removeHandle(m_calls, file);
            if (error == std::errc::file_exists) {
                continue;
            }
            return error;
        }
        removeOldest();
        return std::unique_ptr<JournalSink>(std::move(journal));
    }
    return make_error_code(std::errc::file_exists);
}

Result<std::vector<std::string>> WindowsJournalStore::ids() {
    std::vector<std::string> found;
    std::vector<std::string> empty;
    const std::error_code error =
        forEachEntry(longPath(m_folder), [&](const WIN32_FIND_DATAW& entry) {
            const std::string name = wtf8FromWide(entry.cFileName);
            if (!name.ends_with(kJournalSuffix)) {
                return;
            }
            std::string id = name.substr(0, name.size() - kJournalSuffix.size());
            if (!isJournalId(id)) {
                return;
            }
            const bool isEmpty = entry.nFileSizeHigh == 0 && entry.nFileSizeLow == 0;
            (isEmpty ? empty : found).push_back(std::move(id));
        });
    if (error) {
        return error == std::errc::no_such_file_or_directory
                   ? Result(std::move(found))
                   : Result<std::vector<std::string>>(error);
    }
    for (const std::string& id : empty) {
        removeIfFree(pathOf(id + std::string(kJournalSuffix)));
    }
    std::sort(found.begin(), found.end(), std::greater<>());
    return found;
}

// Removes a journal that no run or undo holds (its process is gone).
void WindowsJournalStore::removeIfFree(const std::wstring& path) {
    WindowsHandle file(m_calls, m_calls.createFile(path.c_str(), GENERIC_READ | DELETE, kShareAll,
                                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    if (file.valid() && !lockJournal(m_calls, file.get())) {
        removeHandle(m_calls, file.get());
    }
}

// The oldest journals beyond the kept number go, and journals that a killed run left before
// they had their names.
void WindowsJournalStore::removeOldest() {
    const Result<std::vector<std::string>> kept = ids();
    for (std::size_t i = JournalStore::kKeptRuns; kept && i < kept->size(); ++i) {
        removeIfFree(pathOf((*kept)[i] + std::string(kJournalSuffix)));
    }
    std::vector<std::wstring> starting;
    forEachEntry(longPath(m_folder), [&](const WIN32_FIND_DATAW& entry) {
        const std::string name = wtf8FromWide(entry.cFileName);
        if (name.ends_with(kStartingJournalSuffix)) {
            starting.push_back(pathOf(name));
        }
    });
    for (const std::wstring& path : starting) {
        removeIfFree(path);
    }
}

Result<Journal> WindowsJournalStore::read(const std::string& id) {
    if (!isJournalId(id)) {
        return make_error_code(std::errc::no_such_file_or_directory);
    }
    WindowsHandle file(
        m_calls, m_calls.createFile(pathOf(id + std::string(kJournalSuffix)).c_str(), GENERIC_READ,
                                    kShareAll, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    if (!file.valid()) {
        return lastWindowsError();
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (m_calls.readFile(file.get(), buffer, sizeof buffer, &got) == FALSE) {
            return lastWindowsError();
        }
        if (got == 0) {
            break;
        }
        text.append(buffer, got);
    }
    std::optional<Journal> journal = parseJournal(text);
    if (!journal) {
        return make_error_code(std::errc::invalid_argument);  // no journal of this program
    }
    return std::move(*journal);
}

bool WindowsJournalStore::inUse(const std::string& id) {
    if (!isJournalId(id)) {
        return false;
    }
    WindowsHandle file(
        m_calls, m_calls.createFile(pathOf(id + std::string(kJournalSuffix)).c_str(), GENERIC_READ,
                                    kShareAll, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    if (!file.valid()) {
        return false;
    }
    if (lockJournal(m_calls, file.get()) == std::errc::device_or_resource_busy) {
        return true;
    }
    m_calls.unlockFile(file.get(), kLockLow, kLockHigh);
    return false;
}

Result<std::unique_ptr<JournalSink>> WindowsJournalStore::reopen(const std::string& id) {
    if (!isJournalId(id)) {
        return make_error_code(std::errc::no_such_file_or_directory);
    }
    HANDLE handle = m_calls.createFile(pathOf(id + std::string(kJournalSuffix)).c_str(), kAppending,
                                       kShareAll, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (handle == INVALID_HANDLE_VALUE) {
        return lastWindowsError();
    }
    auto journal = std::make_unique<JournalFile>(m_calls, handle);
    if (const std::error_code error = lockJournal(m_calls, handle)) {
        return error;
    }
    // A journal cut off mid-line gets its line end first, so that the new lines stand whole.
    LARGE_INTEGER size{};
    char last = '\n';
    DWORD got = 0;
    if (GetFileSizeEx(handle, &size) != FALSE && size.QuadPart > 0) {
        LARGE_INTEGER at{};
        at.QuadPart = size.QuadPart - 1;
        if (SetFilePointerEx(handle, at, nullptr, FILE_BEGIN) == FALSE ||
            m_calls.readFile(handle, &last, 1, &got) == FALSE || got != 1) {
            last = '\n';
        }
    }
    if (last != '\n') {
        journal->lines() = "\n";
    }
    return std::unique_ptr<JournalSink>(std::move(journal));
}

}  // namespace plitvane
