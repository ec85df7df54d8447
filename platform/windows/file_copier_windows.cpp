#include "platform/windows/file_copier_windows.h"

#include <winioctl.h>

#include <algorithm>
#include <memory>

#include "core/plan/temporary_name.h"
#include "platform/windows/handle_calls_windows.h"
#include "platform/windows/windows_error.h"
#include "platform/windows/windows_paths.h"

namespace plitvane {

PendingCopy::~PendingCopy() {
    if (file.valid() && !named) {
        removeHandle(m_calls, file.get());
    }
}

void FileCopier::useFolders(const std::wstring& source, const std::wstring& target) {
    m_source = source;
    m_target = target;
}

std::string FileCopier::nextTemporaryName() {
    return temporaryName(m_calls.processId(), ++m_temporaries);
}

// A new hidden file under a fresh temporary name, open to this process alone.
std::error_code FileCopier::openCopy(PendingCopy& copy) {
    return withFreeName([this] { return pathIn(m_target, nextTemporaryName()); },
                        [&](const std::wstring& path) {
                            HANDLE made = m_calls.createFile(path.c_str(),
                                                             GENERIC_READ | GENERIC_WRITE | DELETE,
                                                             0, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN);
                            if (made == INVALID_HANDLE_VALUE) {
                                return lastWindowsError();
                            }
                            copy.file.reset(made);
                            return std::error_code();
                        });
}

// Writes the listed file's bytes into a new hidden file made with CREATE_NEW, gives it the
// source's times, and flushes it. A source that changed meanwhile gives no copy.
std::error_code FileCopier::write(const std::string& listed, PendingCopy& copy) {
    WindowsHandle source(
        m_calls, m_calls.createFile(pathIn(m_source, listed).c_str(), GENERIC_READ,
                                    kShareWithReaders, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN));
    if (!source.valid()) {
        return lastWindowsError();
    }
    const Result<BY_HANDLE_FILE_INFORMATION> before = informationOf(m_calls, source.get());
    if (!before) {
        return before.error();
    }
    if (isFolder(*before)) {
        return FileError::NotRegularFile;
    }
    copy.source = identityOf(*before);
    copy.attributes = before->dwFileAttributes &
                      (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                       FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (const std::error_code error = openCopy(copy)) {
        return error;
    }
    const bool sparse = (before->dwFileAttributes & FILE_ATTRIBUTE_SPARSE_FILE) != 0;
    if (const std::error_code error = copyBytes(source.get(), copy.file.get(), sparse)) {
        return error;
    }
    FILE_BASIC_INFO times{};
    times.CreationTime.QuadPart =
        (static_cast<LONGLONG>(before->ftCreationTime.dwHighDateTime) << 32) |
        before->ftCreationTime.dwLowDateTime;
    times.LastAccessTime.QuadPart =
        (static_cast<LONGLONG>(before->ftLastAccessTime.dwHighDateTime) << 32) |
        before->ftLastAccessTime.dwLowDateTime;
    times.LastWriteTime.QuadPart =
        (static_cast<LONGLONG>(before->ftLastWriteTime.dwHighDateTime) << 32) |
        before->ftLastWriteTime.dwLowDateTime;
    times.FileAttributes = (copy.attributes & ~FILE_ATTRIBUTE_READONLY) | FILE_ATTRIBUTE_HIDDEN;
    if (m_calls.setFileInformation(copy.file.get(), FileBasicInfo, &times, sizeof times) == FALSE ||
        m_calls.flushFileBuffers(copy.file.get()) == FALSE) {
        return lastWindowsError();
    }
    const Result<BY_HANDLE_FILE_INFORMATION> after = informationOf(m_calls, source.get());
    if (!after) {
        return after.error();
    }
    if (identityOf(*after) != copy.source) {
        return FileError::ChangedWhileCopied;
    }
    const Result<BY_HANDLE_FILE_INFORMATION> made = informationOf(m_calls, copy.file.get());
    if (!made) {
        return made.error();
    }
    copy.made = identityOf(*made);
    return {};
}

namespace {

// Holes are kept at the size of a sparse file's allocation unit on NTFS.
constexpr DWORD kHoleUnit = 64 * 1024;

bool allZero(const unsigned char* bytes, DWORD length) {
    return std::all_of(bytes, bytes + length, [](unsigned char byte) { return byte == 0; });
}

}  // namespace

// The source's bytes into the copy, each piece at its own offset. Runs of zeros of a whole unit
// are not written: the copy's end, set once the data is in, makes them zeros, and holes where
// the copy is sparse, as it is made where its source is. A file system without sparse files
// refuses that and keeps the zeros all the same.
std::error_code FileCopier::copyBytes(HANDLE from, HANDLE to, bool sparse) {
    if (sparse) {
        m_calls.deviceControl(to, FSCTL_SET_SPARSE);
    }
    constexpr DWORD kPiece = 16 * kHoleUnit;
    const auto buffer = std::make_unique_for_overwrite<unsigned char[]>(kPiece);
    ULONGLONG at = 0;
    for (;;) {
        if (m_stop != nullptr && m_stop->load()) {
            return make_error_code(std::errc::operation_canceled);
        }
        DWORD got = 0;
        if (m_calls.readFileAt(from, buffer.get(), kPiece, at, &got) == FALSE) {
            if (GetLastError() == ERROR_HANDLE_EOF) {
                break;
            }
            return lastWindowsError();
        }
        if (got == 0) {
            break;
        }
        if (const std::error_code error = writeData(to, buffer.get(), got, at)) {
            return error;
        }
        at += got;
    }
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(at);
    return m_calls.setFileInformation(to, FileEndOfFileInfo, &end, sizeof end) != FALSE
               ? std::error_code()
               : lastWindowsError();
}

// Writes the units of `bytes` that are not all zeros at `offset` on, each run of them in one
// call.
std::error_code FileCopier::writeData(HANDLE to, const unsigned char* bytes, DWORD length,
                                      ULONGLONG offset) {
    const auto unitEnd = [length](DWORD begin) { return std::min(length, begin + kHoleUnit); };
    for (DWORD begin = 0; begin < length;) {
        if (allZero(bytes + begin, unitEnd(begin) - begin)) {
            begin = unitEnd(begin);
            continue;
        }
        DWORD end = unitEnd(begin);
        while (end < length && !allZero(bytes + end, unitEnd(end) - end)) {
            end = unitEnd(end);
        }
        for (; begin < end;) {
            DWORD written = 0;
            if (m_calls.writeFileAt(to, bytes + begin, end - begin, offset + begin, &written) ==
                FALSE) {
                return lastWindowsError();
            }
            if (written == 0) {
                return windowsError(ERROR_DISK_FULL);
            }
            begin += written;
        }
    }
    return {};
}

// The whole copy shows (the source's attributes replace the hidden one, a read-only mark
// aside), then takes its name: a process killed at any moment leaves no hidden file under a
// real name. A read-only mark comes last, as a read-only copy could not be removed again. A copy
// that replaces stands once named, as the file it replaced is gone: no later failure takes it
// away too, and its read-only mark, should that fail, is all that it lacks.
std::error_code FileCopier::name(PendingCopy& copy, const std::string& newName, Naming naming) {
    const bool replacing = naming == Naming::Replacing;
    const DWORD writable = copy.attributes & ~FILE_ATTRIBUTE_READONLY;
    if (const std::error_code error = setAttributes(m_calls, copy.file.get(), writable)) {
        return error;
    }
    if (const std::error_code error =
            renameHandle(m_calls, copy.file.get(), pathIn(m_target, newName), replacing)) {
        return error;
    }
    // The handle closes here: a copy removed goes at once, leaving its name free again, and a
    // named copy is open to no one's removal but by identity.
    std::error_code error;
    if (writable != copy.attributes) {
        error = setAttributes(m_calls, copy.file.get(), copy.attributes);
    }
    if (error && !replacing) {
        removeHandle(m_calls, copy.file.get());
    }
    copy.named = true;
    copy.file.reset();
    return replacing ? std::error_code() : error;
}

}  // namespace plitvane
