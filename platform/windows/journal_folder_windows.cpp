/*
 * Keeps journal files in one folder by Win32 calls, with the file and folder calls going through a
 * WindowsCalls object. make() prepares the folder, and createNew() and open() hand out a
 * WindowsJournalFile that owns an open handle and does the locking, appending and reading.
 * Renaming and removing take such an open file and act on its handle, not on its name. Failures
 * are read from GetLastError, so no other system call may come between a failed call and that
 * read.
 */
#include "platform/windows/journal_folder_windows.h"

#include <algorithm>
#include <cstdlib>

#include "core/undo/folder_journal_store.h"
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
// Together the halves give offset 0x7FFFFFFF00000000, still positive as a signed 64-bit number.
// Windows enforces byte-range locks on reads too, so a lock placed on the lines themselves would
// make other handles' reads fail.
constexpr DWORD kLockHigh = 0x7FFFFFFF;

// Each choice includes GENERIC_READ, which also suffices for LockFileEx. DELETE is what renaming
// or removing by handle needs, so a file opened for Read can be neither renamed nor removed.
DWORD accessFor(JournalAccess access) {
    switch (access) {
        case JournalAccess::Read:
            return GENERIC_READ;
        case JournalAccess::Append:
            return kAppending;
        case JournalAccess::Remove:
            return GENERIC_READ | DELETE;
    }
    return GENERIC_READ;
}

class WindowsJournalFile final : public JournalFile {
  public:
    WindowsJournalFile(WindowsCalls& calls, HANDLE file) : m_calls(calls), m_file(calls, file) {}

    HANDLE handle() const { return m_file.get(); }

    // Never waits. A held lock becomes the portable "busy" error, which lockedByAnother() compares
    // with; other failures keep their Windows code. The lock belongs to this handle and has no
    // release method here, so it lasts as long as the handle is open.
    std::error_code tryLock() override {
        if (m_calls.lockFile(m_file.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY,
                             kLockLow, kLockHigh) != FALSE) {
            return {};
        }
        return GetLastError() == ERROR_LOCK_VIOLATION
                   ? make_error_code(std::errc::device_or_resource_busy)
                   : lastWindowsError();
    }

    // No call looks at a lock without taking it: taken, it is given back at once.
    bool lockedByAnother() override {
        // Ask this only of a file that this object has not locked: exclusive locks do not overlap
        // even on one handle, so its own lock would also answer "busy".
        if (tryLock() == std::errc::device_or_resource_busy) {
            return true;
        }
        m_calls.unlockFile(m_file.get(), kLockLow, kLockHigh);
        return false;
    }

    // May write less than it was given, so the caller must go on from the returned count.
    // WriteFile counts in 32 bits: uncapped, 4 GiB would wrap to 0; capped, it writes at most 1
    // GiB (1,073,741,824 bytes) a call.
    Result<std::size_t> append(std::string_view bytes) override {
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (m_calls.writeFile(m_file.get(), bytes.data(), piece, &written) == FALSE) {
            return lastWindowsError();
        }
        return std::size_t{written};
    }

    // Until this succeeds, appended bytes may be only in the system's cache, where they outlive a
    // killed process but not a power cut.
    std::error_code flush() override {
        return m_calls.flushFileBuffers(m_file.get()) != FALSE ? std::error_code()
                                                               : lastWindowsError();
    }

    Result<std::size_t> readAt(std::uint64_t offset, char* bytes, std::size_t size) override {
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD got = 0;
        if (m_calls.readFileAt(m_file.get(), bytes, piece, offset, &got) == FALSE) {
            // Reading at or past the end is an error to Windows but an empty success here, so a
            // reading loop can stop at 0. With 100 bytes in the file, 64 asked for at offset 90
            // give 10, and at offset 100 give 0.
            return GetLastError() == ERROR_HANDLE_EOF ? Result(std::size_t{0})
                                                      : Result<std::size_t>(lastWindowsError());
        }
        return std::size_t{got};
    }

    Result<std::uint64_t> size() override {
        const Result<BY_HANDLE_FILE_INFORMATION> info = informationOf(m_calls, m_file.get());
        if (!info) {
            return info.error();
        }
        // Widened before the shift, as shifting a 32-bit value by 32 is undefined. High 1 and low
        // 5 give 4,294,967,301.
        return (std::uint64_t{info->nFileSizeHigh} << 32) | info->nFileSizeLow;
    }

  private:
    WindowsCalls& m_calls;
    WindowsHandle m_file;
};

// Takes over the handle. It must be called directly on createFile's result, while the last error
// is still that call's.
Result<std::unique_ptr<JournalFile>> journalFileOf(WindowsCalls& calls, HANDLE file) {
    if (file == INVALID_HANDLE_VALUE) {
        return lastWindowsError();
    }
    return std::unique_ptr<JournalFile>(std::make_unique<WindowsJournalFile>(calls, file));
}

// Valid only for files that this folder handed out: the cast is unchecked, and another kind of
// JournalFile would be undefined behaviour.
HANDLE handleOf(JournalFile& file) {
    return static_cast<WindowsJournalFile&>(file).handle();
}

// std::tm counts years from 1900 and months from 0: March 2024 becomes 124 and 2. Weekday, day of
// the year and the daylight-saving flag stay 0.
std::tm calendarOf(const SYSTEMTIME& t) {
    std::tm tm{};
    tm.tm_year = t.wYear - 1900;
    tm.tm_mon = t.wMonth - 1;
    tm.tm_mday = t.wDay;
    tm.tm_hour = t.wHour;
    tm.tm_min = t.wMinute;
    tm.tm_sec = t.wSecond;
    return tm;
}

// Counts 100-nanosecond ticks, reading the fields as UTC whatever they are. For a local time only
// the difference from another result has a meaning.
long long ticksOf(const SYSTEMTIME& t) {
    FILETIME file;
    SystemTimeToFileTime(&t, &file);
    return static_cast<long long>((static_cast<unsigned long long>(file.dwHighDateTime) << 32) |
                                  file.dwLowDateTime);
}

}  // namespace

// Hands on a reference to a member not yet constructed. The other constructor only binds it, and
// m_ownCalls exists by the time a method calls through it.
WindowsJournalFolder::WindowsJournalFolder(std::string path)
    : WindowsJournalFolder(std::move(path), m_ownCalls) {}

WindowsJournalFolder::WindowsJournalFolder(std::string path, WindowsCalls& calls)
    : m_calls(calls), m_path(std::move(path)) {}

std::string WindowsJournalFolder::pathFromEnvironment() {
    const wchar_t* base = _wgetenv(L"LOCALAPPDATA");
    // An empty base would otherwise give a path from the root of the current drive.
    if (base == nullptr || *base == L'\0') {
        return {};
    }
    return wtf8FromWide(base) + "\\Plitvane\\runs";
}

std::wstring WindowsJournalFolder::pathOf(const std::string& name) const {
    return pathIn(longPath(m_path), name);
}

std::error_code WindowsJournalFolder::make() {
    const std::wstring path = longPath(m_path);
    if (path.empty()) {
        return lastWindowsError();
    }
    return makeFolderAndParents(path);
}

// Makes `path` and, where its parent is missing too, the parent first.
std::error_code WindowsJournalFolder::makeFolderAndParents(const std::wstring& path) {
    if (m_calls.createFolder(path.c_str()) != FALSE || GetLastError() == ERROR_ALREADY_EXISTS) {
        return {};
    }
    // Only a missing parent is worth climbing for. With both "Plitvane" and "runs" missing, the
    // first call fails, the recursion makes "Plitvane", and the call below then makes "runs".
    const std::size_t cut = path.rfind(L'\\');
    if (GetLastError() != ERROR_PATH_NOT_FOUND || cut == std::wstring::npos || cut < 7) {
        return lastWindowsError();
    }
    if (const std::error_code error = makeFolderAndParents(path.substr(0, cut))) {
        return error;
    }
    // Another process may have made the folder meanwhile, which is as good as making it here.
    return m_calls.createFolder(path.c_str()) != FALSE || GetLastError() == ERROR_ALREADY_EXISTS
               ? std::error_code()
               : lastWindowsError();
}

// CREATE_NEW fails where the name exists, so of two runs choosing one name only one gets the file.
// Neither this nor open() locks it: the caller must call tryLock().
Result<std::unique_ptr<JournalFile>> WindowsJournalFolder::createNew(const std::string& name) {
    return journalFileOf(m_calls, m_calls.createFile(pathOf(name).c_str(), kAppending, kShareAll,
                                                     CREATE_NEW, FILE_ATTRIBUTE_NORMAL));
}

Result<std::unique_ptr<JournalFile>> WindowsJournalFolder::open(const std::string& name,
                                                                JournalAccess access) {
    return journalFileOf(m_calls,
                         m_calls.createFile(pathOf(name).c_str(), accessFor(access), kShareAll,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
}

Result<std::vector<JournalFolder::Entry>> WindowsJournalFolder::list() {
    std::vector<Entry> entries;
    const std::error_code error =
        forEachEntry(m_calls, longPath(m_path), [&](const FolderEntry& entry) {
            entries.push_back({wtf8FromWide(entry.name), entry.size});
        });
    // An error part way drops the entries gathered so far, so a partial list is never taken for
    // the whole.
    if (error) {
        return error;
    }
    return entries;
}

// The old name is not used: the open file itself is renamed, even if another file has taken its
// name since. It must have been opened with DELETE access.
std::error_code WindowsJournalFolder::renameWithoutReplacing(JournalFile& file, const std::string&,
                                                             const std::string& to) {
    return renameHandle(m_calls, handleOf(file), pathOf(to), false);
}

std::error_code WindowsJournalFolder::remove(JournalFile& file, const std::string&) {
    return removeHandle(m_calls, handleOf(file));
}

// Reads the clock once and derives local time from it, so both name the same instant and the
// milliseconds cancel out. Local time two hours ahead differs by 72,000,000,000 ticks, which gives
// 7200 seconds; west of UTC the result is negative.
JournalFolder::Now WindowsJournalFolder::now() {
    SYSTEMTIME utc;
    GetSystemTime(&utc);
    SYSTEMTIME local;
    SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
    return {.utc = calendarOf(utc),
            .milliseconds = utc.wMilliseconds,
            .local = calendarOf(local),
            .utcOffsetSeconds = static_cast<long>((ticksOf(local) - ticksOf(utc)) / 10'000'000)};
}

std::unique_ptr<JournalStore> makeWindowsJournalStore(std::string folder, WindowsCalls& calls) {
    return std::make_unique<FolderJournalStore>(
        std::make_unique<WindowsJournalFolder>(std::move(folder), calls));
}

}  // namespace plitvane
