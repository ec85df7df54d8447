#include "platform/windows/file_functions_windows.h"

#include <winioctl.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/plan/target_folder.h"
#include "core/plan/temporary_name.h"
#include "platform/windows/folder_reading_windows.h"
#include "platform/windows/handle_calls_windows.h"
#include "platform/windows/windows_error.h"
#include "platform/windows/windows_paths.h"
#include "platform/windows/wtf8.h"

namespace plitvane {

namespace {

bool isFolder(const BY_HANDLE_FILE_INFORMATION& info) {
    return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool isLink(const BY_HANDLE_FILE_INFORMATION& info) {
    return (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool notFound(std::error_code error) {
    return error == std::errc::no_such_file_or_directory;
}

}  // namespace

/// A copy being written under a hidden temporary name in the target: removed on every way out
/// unless it was named.
class PendingCopy {
  public:
    explicit PendingCopy(WindowsCalls& calls) : file(calls, INVALID_HANDLE_VALUE), m_calls(calls) {}
    ~PendingCopy() {
        if (file.valid() && !named) {
            removeHandle(m_calls, file.get());
        }
    }
    PendingCopy(const PendingCopy&) = delete;
    PendingCopy& operator=(const PendingCopy&) = delete;

    WindowsHandle file;
    FileIdentity source;
    FileIdentity made;
    DWORD attributes = 0;  // the source's
    bool named = false;

  private:
    WindowsCalls& m_calls;
};

WindowsFileFunctions::WindowsFileFunctions() : WindowsFileFunctions(m_ownCalls) {}

WindowsFileFunctions::WindowsFileFunctions(WindowsCalls& calls)
    : WindowsFileFunctions(calls, m_shellRecycleBin) {}

WindowsFileFunctions::WindowsFileFunctions(WindowsCalls& calls, RecycleBin& recycleBin)
    : m_calls(calls), m_recycleBin(recycleBin) {}

WindowsFileFunctions::~WindowsFileFunctions() {
    settleMoves({});  // a source whose copy stands is not left beside it
}

std::wstring WindowsFileFunctions::sourcePath(const std::string& name) const {
    return pathIn(m_source, name);
}

std::wstring WindowsFileFunctions::targetPath(const std::string& name) const {
    return pathIn(m_target, name);
}

std::wstring WindowsFileFunctions::nextTemporary() {
    return targetPath(temporaryName(m_calls.processId(), ++m_temporaries));
}

FolderOpening WindowsFileFunctions::openFolders(const std::string& sourceFolder,
                                                const std::string& targetFolder) {
    settleMoves({});
    struct Opened {
        std::wstring path;
        BY_HANDLE_FILE_INFORMATION info;
    };
    auto open = [this](const std::string& folder) -> Result<Opened> {
        Opened opened{longPath(folder), {}};
        if (opened.path.empty()) {
            return lastWindowsError();
        }
        WindowsHandle handle(m_calls,
                             m_calls.createFile(opened.path.c_str(), 0, kShareAll, OPEN_EXISTING,
                                                FILE_FLAG_BACKUP_SEMANTICS));
        if (!handle.valid()) {
            return lastWindowsError();
        }
        Result<BY_HANDLE_FILE_INFORMATION> info = informationOf(m_calls, handle.get());
        if (!info) {
            return info.error();
        }
        if (!isFolder(*info)) {
            return windowsError(ERROR_DIRECTORY);
        }
        opened.info = *info;
        return opened;
    };
    const Result<Opened> source = open(sourceFolder);
    if (!source) {
        return {source.error(), FolderSide::Source};
    }
    const Result<Opened> target = open(targetFolder);
    if (!target) {
        return {target.error(), FolderSide::Target};
    }
    m_source = source->path;
    m_inPlace = identityOf(source->info).sameInode(identityOf(target->info));
    // The source folder reached by another path is used by the source's own path.
    m_target = m_inPlace ? m_source : target->path;
    m_oneVolume = source->info.dwVolumeSerialNumber == target->info.dwVolumeSerialNumber;
    m_sourceNumbers = windowsFileNumbers(m_source);
    m_targetNumbers = m_oneVolume ? m_sourceNumbers : windowsFileNumbers(m_target);
    return {};
}

int WindowsFileFunctions::removeStaleTemporaries(const std::vector<std::string>& names) {
    int removed = 0;
    for (const std::string& name : names) {
        const std::uint64_t owner = temporaryNameOwner(name);
        const bool ownerGone = owner > 0 && owner != m_calls.processId() &&
                               !m_calls.processRuns(static_cast<DWORD>(owner));
        if (!ownerGone) {
            continue;
        }
        WindowsHandle file(m_calls, m_calls.createFile(targetPath(name).c_str(), DELETE, kShareAll,
                                                       OPEN_EXISTING, kOpenEntry));
        if (file.valid() && !removeHandle(m_calls, file.get())) {
            ++removed;
        }
    }
    return removed;
}

Result<TargetFolder> WindowsFileFunctions::readTargetFolder() {
    return readWindowsFolder(m_target, m_inPlace, m_source);
}

TargetTraits WindowsFileFunctions::targetTraits() {
    return windowsFolderTraits(m_target, m_inPlace, m_source);
}

TargetState WindowsFileFunctions::examineTarget(const std::string& listed,
                                                const std::string& newName) {
    const Result<HeldEntry> there = holdEntry(m_calls, targetPath(newName), 0, kShareAll);
    if (!there) {
        return notFound(there.error()) ? TargetState{TargetKind::Absent}
                                       : TargetState{TargetKind::Unknown, there.error()};
    }
    const Result<HeldEntry> source = holdEntry(m_calls, sourcePath(listed), 0, kShareAll);
    if (!source) {
        return {TargetKind::Unknown, source.error()};
    }
    const FileIdentity target = identityOf(there->info);
    if (target.sameInode(identityOf(source->info))) {
        return {TargetKind::ListedFile};
    }
    if (isLink(source->info)) {
        const Result<HeldEntry> pointee =
            holdEntry(m_calls, sourcePath(listed), 0, kShareAll, FILE_FLAG_BACKUP_SEMANTICS);
        if (pointee && identityOf(pointee->info).sameInode(target)) {
            return {TargetKind::LinkTarget};
        }
    }
    return {isFolder(there->info) ? TargetKind::Folder : TargetKind::File};
}

Transferred WindowsFileFunctions::transfer(Transfer how, const std::string& listed,
                                           const std::string& newName,
                                           const BeforeNaming& beforeNaming) {
    if (how == Transfer::Copy) {
        PendingCopy copy(m_calls);
        return copyToNewName(listed, newName, copy, beforeNaming);
    }
    if (m_calls.moveFile(sourcePath(listed).c_str(), targetPath(newName).c_str(), 0) != FALSE) {
        return {};
    }
    const std::error_code error = lastWindowsError();
    return error == std::errc::cross_device_link ? moveAcrossVolumes(listed, newName, beforeNaming)
                                                 : Transferred{error};
}

// The copy stands whole under its new name; its source goes at the next settling.
Transferred WindowsFileFunctions::moveAcrossVolumes(const std::string& listed,
                                                    const std::string& newName,
                                                    const BeforeNaming& beforeNaming) {
    PendingCopy copy(m_calls);
    Transferred copied = copyToNewName(listed, newName, copy, beforeNaming);
    if (!copied.error) {
        m_unsettled.push_back({.listed = listed,
                               .newName = newName,
                               .error = {},
                               .source = copy.source,
                               .made = copy.made});
        copied.sourceWaits = true;
    }
    return copied;
}

Transferred WindowsFileFunctions::copyToNewName(const std::string& listed,
                                                const std::string& newName, PendingCopy& copy,
                                                const BeforeNaming& beforeNaming) {
    if (const std::error_code error = writeCopy(listed, copy)) {
        return {error};
    }
    if (const std::error_code error = nameCopy(copy, targetPath(newName), false, beforeNaming)) {
        return {error};
    }
    return {.error = {}, .made = copy.made};
}

// Writes the listed file's bytes into a new hidden file made with CREATE_NEW, gives it the
// source's times, and flushes it. A source that changed meanwhile gives no copy.
std::error_code WindowsFileFunctions::writeCopy(const std::string& listed, PendingCopy& copy) {
    WindowsHandle source(
        m_calls, m_calls.createFile(sourcePath(listed).c_str(), GENERIC_READ, kShareWithReaders,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN));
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
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts && !copy.file.valid(); ++attempt) {
        HANDLE made =
            m_calls.createFile(nextTemporary().c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0,
                               CREATE_NEW, FILE_ATTRIBUTE_HIDDEN);
        if (made == INVALID_HANDLE_VALUE) {
            const std::error_code error = lastWindowsError();
            if (error != std::errc::file_exists) {
                return error;
            }
            continue;
        }
        copy.file.reset(made);
    }
    if (!copy.file.valid()) {
        return make_error_code(std::errc::file_exists);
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
std::error_code WindowsFileFunctions::copyBytes(HANDLE from, HANDLE to, bool sparse) {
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
std::error_code WindowsFileFunctions::writeData(HANDLE to, const unsigned char* bytes, DWORD length,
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

// The whole copy takes its name (replacing what stands there only when asked), then shows:
// the source's attributes replace the hidden one. Whoever asked hears of it first.
std::error_code WindowsFileFunctions::nameCopy(PendingCopy& copy, const std::wstring& path,
                                               bool replacing, const BeforeNaming& beforeNaming) {
    if (const std::error_code error = tellBeforeNaming(beforeNaming, copy.made)) {
        return error;
    }
    if (const std::error_code error = renameHandle(m_calls, copy.file.get(), path, replacing)) {
        return error;
    }
    // The handle closes here: a copy removed goes at once, leaving its name free again, and a
    // named copy is open to no one's removal but by identity.
    const std::error_code error = setAttributes(m_calls, copy.file.get(), copy.attributes);
    if (error) {
        removeHandle(m_calls, copy.file.get());
    }
    copy.named = true;
    copy.file.reset();
    return error;
}

bool WindowsFileFunctions::settleDue() const {
    constexpr std::size_t kMovesPerSettling = 256;
    return m_unsettled.size() >= kMovesPerSettling;
}

// Each copy was flushed as it was written: once `securing` holds, the sources go, each only
// while it is still the file that was copied. Where that fails, the copy goes instead.
std::vector<UnsettledMove> WindowsFileFunctions::settleMoves(
    const std::function<std::error_code()>& securing) {
    std::vector<UnsettledMove> failed;
    if (m_unsettled.empty()) {
        return failed;
    }
    const std::error_code securingError = securing ? securing() : std::error_code();
    for (UnsettledMove& move : m_unsettled) {
        std::error_code error = securingError;
        if (!error) {
            error = removeIfStill(sourcePath(move.listed), move.source, true);
            if (error == FileError::NotTheSameFile) {
                error = FileError::ChangedWhileCopied;
            }
        }
        if (error) {
            removeIfStill(targetPath(move.newName), move.made, false);
            move.error = error;
            failed.push_back(std::move(move));
        }
    }
    m_unsettled.clear();
    return failed;
}

// Removes the file at `path` only while it is `expected` (its whole identity, or only where it
// lives): the look and the removal are on one handle, which no writer shares. A file gone
// already leaves nothing to remove.
std::error_code WindowsFileFunctions::removeIfStill(const std::wstring& path,
                                                    const FileIdentity& expected,
                                                    bool wholeIdentity) {
    const std::error_code error = removeHeld(path, expected, wholeIdentity);
    return notFound(error) ? std::error_code() : error;
}

std::error_code WindowsFileFunctions::removeHeld(const std::wstring& path,
                                                 const FileIdentity& expected, bool wholeIdentity,
                                                 FileNumbers numbers) {
    const Result<HeldEntry> held = holdEntry(
        m_calls, path, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, kShareWithReaders);
    if (!held) {
        return held.error();
    }
    const FileIdentity found = identityOf(held->info);
    if (wholeIdentity ? !stillTheSame(numbers, found, expected)
                      : !sameFile(numbers, found, expected)) {
        return FileError::NotTheSameFile;
    }
    return removeEvenReadOnly(m_calls, held->handle.get(), held->info);
}

Transferred WindowsFileFunctions::replace(Transfer how, const std::string& listed,
                                          const std::string& newName, const TrashedFile* kept,
                                          const BeforeNaming& beforeNaming) {
    return kept != nullptr ? replaceKeepingOld(how, listed, newName, *kept, beforeNaming)
                           : Transferred{replaceForGood(how, listed, newName, beforeNaming)};
}

// The old file steps aside under its kept name (by handle: exactly the file at the name), and
// the new one takes the name by a call that never replaces. A copy is written first, so that
// the name stands empty only for a moment; should the new one not get the name, the old one
// comes back where its name is still free.
Transferred WindowsFileFunctions::replaceKeepingOld(Transfer how, const std::string& listed,
                                                    const std::string& newName,
                                                    const TrashedFile& kept,
                                                    const BeforeNaming& beforeNaming) {
    TrashedFile went = kept;
    if (how == Transfer::Move && m_oneVolume) {
        if (const std::error_code error = keepAside(newName, went)) {
            return {error};
        }
        if (m_calls.moveFile(sourcePath(listed).c_str(), targetPath(newName).c_str(), 0) != FALSE) {
            return {.error = {}, .made = {}, .trashed = went.identity, .trashedAt = went.file};
        }
        const std::error_code error = lastWindowsError();
        bringBack(went, targetPath(newName), FileNumbers::Kept);
        if (error != std::errc::cross_device_link) {
            return {error};
        }
        // Two volumes after all (a folder mounted inside the other's volume): by copy.
        m_oneVolume = false;
        went = kept;
    }
    PendingCopy copy(m_calls);
    if (const std::error_code error = writeCopy(listed, copy)) {
        return {error};
    }
    if (const std::error_code error = keepAside(newName, went)) {
        return {error};
    }
    std::error_code error = nameCopy(copy, targetPath(newName), false, beforeNaming);
    if (!error && how == Transfer::Move) {
        error = removeIfStill(sourcePath(listed), copy.source, true);
        if (error == FileError::NotTheSameFile) {
            error = FileError::ChangedWhileCopied;
        }
        if (error) {
            removeIfStill(targetPath(newName), copy.made, false);
        }
    }
    if (error) {
        bringBack(went, targetPath(newName), FileNumbers::Kept);
        return {error};
    }
    return {.error = {}, .made = copy.made, .trashed = went.identity, .trashedAt = went.file};
}

// Where no file can be kept: one step that replaces.
std::error_code WindowsFileFunctions::replaceForGood(Transfer how, const std::string& listed,
                                                     const std::string& newName,
                                                     const BeforeNaming& beforeNaming) {
    if (how == Transfer::Move && m_oneVolume) {
        return m_calls.moveFile(sourcePath(listed).c_str(), targetPath(newName).c_str(),
                                MOVEFILE_REPLACE_EXISTING) != FALSE
                   ? std::error_code()
                   : lastWindowsError();
    }
    PendingCopy copy(m_calls);
    if (const std::error_code error = writeCopy(listed, copy)) {
        return error;
    }
    if (const std::error_code error = nameCopy(copy, targetPath(newName), true, beforeNaming)) {
        return error;
    }
    if (how == Transfer::Move) {
        return removeIfStill(sourcePath(listed), copy.source, true);
    }
    return {};
}

Result<std::string> WindowsFileFunctions::folderPath(FolderSide side) {
    return shownPath(side == FolderSide::Source ? m_source : m_target);
}

Result<FileIdentity> WindowsFileFunctions::identify(FolderSide side, const std::string& name) {
    const std::wstring path = side == FolderSide::Source ? sourcePath(name) : targetPath(name);
    const Result<HeldEntry> held = holdEntry(m_calls, path, 0, kShareAll);
    if (!held) {
        return held.error();
    }
    return identityOf(held->info);
}

std::error_code WindowsFileFunctions::removeIfSame(const std::string& listed,
                                                   const FileIdentity& expected) {
    return removeHeld(sourcePath(listed), expected, true, fileNumbers(FolderSide::Source));
}

std::error_code WindowsFileFunctions::sameContent(const std::string& inSource,
                                                  const std::string& inTarget) {
    WindowsHandle first(m_calls, m_calls.createFile(sourcePath(inSource).c_str(), GENERIC_READ,
                                                    kShareAll, OPEN_EXISTING, 0));
    WindowsHandle second(m_calls, m_calls.createFile(targetPath(inTarget).c_str(), GENERIC_READ,
                                                     kShareAll, OPEN_EXISTING, 0));
    if (!first.valid() || !second.valid()) {
        return lastWindowsError();
    }
    const Result<BY_HANDLE_FILE_INFORMATION> a = informationOf(m_calls, first.get());
    const Result<BY_HANDLE_FILE_INFORMATION> b = informationOf(m_calls, second.get());
    if (!a || !b) {
        return a ? b.error() : a.error();
    }
    if (isFolder(*a) || isFolder(*b) || identityOf(*a).size != identityOf(*b).size) {
        return FileError::NotTheSameFile;
    }
    constexpr DWORD kBuffer = 64 * 1024;
    const auto one = std::make_unique_for_overwrite<unsigned char[]>(kBuffer);
    const auto other = std::make_unique_for_overwrite<unsigned char[]>(kBuffer);
    for (;;) {
        DWORD got = 0;
        if (m_calls.readFile(first.get(), one.get(), kBuffer, &got) == FALSE) {
            return lastWindowsError();
        }
        DWORD compared = 0;
        while (compared < got) {
            DWORD read = 0;
            if (m_calls.readFile(second.get(), other.get(), got - compared, &read) == FALSE) {
                return lastWindowsError();
            }
            if (read == 0 || std::memcmp(one.get() + compared, other.get(), read) != 0) {
                return FileError::NotTheSameFile;
            }
            compared += read;
        }
        if (got == 0) {
            DWORD extra = 0;
            unsigned char byte = 0;
            return m_calls.readFile(second.get(), &byte, 1, &extra) != FALSE && extra == 0
                       ? std::error_code()
                       : make_error_code(FileError::NotTheSameFile);
        }
    }
}

}  // namespace plitvane
