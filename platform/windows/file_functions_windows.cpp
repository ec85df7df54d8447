/*
 * Carries out renames, copies, removals and reads between one source and one target folder.
 * openFolders comes first: it sets the two paths, whether they are the same folder and whether
 * they share a volume, and the later calls build their paths from these. A copy has two steps,
 * writeCopy and then nameCopy, with the PendingCopy owning the hidden file in between. Files are
 * compared by identity taken from open handles rather than by path, and a checked removal acts on
 * the same handle that it looked through.
 */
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

namespace plitvane {

namespace {

// Every reparse point counts, so junctions and mount points do as well as symbolic links.
bool isLink(const BY_HANDLE_FILE_INFORMATION& info) {
    return (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool notFound(std::error_code error) {
    return error == std::errc::no_such_file_or_directory;
}

}  // namespace

// The shorter constructors fill in the object's own calls and recycle bin and delegate. Those
// members may not be constructed yet at that moment, so the last constructor may only bind them,
// as the copier does, and not call them.
WindowsFileFunctions::WindowsFileFunctions() : WindowsFileFunctions(m_ownCalls) {}

WindowsFileFunctions::WindowsFileFunctions(WindowsCalls& calls)
    : WindowsFileFunctions(calls, m_shellRecycleBin) {}

WindowsFileFunctions::WindowsFileFunctions(WindowsCalls& calls, RecycleBin& recycleBin)
    : m_calls(calls), m_recycleBin(recycleBin), m_copier(calls) {}

WindowsFileFunctions::~WindowsFileFunctions() {
    settleMoves({});  // a source whose copy stands is not left beside it
}

std::wstring WindowsFileFunctions::sourcePath(const std::string& name) const {
    return pathIn(m_source, name);
}

std::wstring WindowsFileFunctions::targetPath(const std::string& name) const {
    return pathIn(m_target, name);
}

std::wstring WindowsFileFunctions::pathOf(FolderSide side, const std::string& name) const {
    return side == FolderSide::Source ? sourcePath(name) : targetPath(name);
}

FolderOpening WindowsFileFunctions::openFolders(const std::string& sourceFolder,
                                                const std::string& targetFolder) {
    // Comes before m_source and m_target change, so that moves still unsettled are finished while
    // the folders they began in are set.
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
        // CreateFile opens a folder only with FILE_FLAG_BACKUP_SEMANTICS. Access 0 is enough to
        // ask for its information.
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
    // The members change only from here on, once both folders have opened: a failure above leaves
    // the earlier pair in use.
    m_source = source->path;
    m_inPlace = identityOf(source->info).sameInode(identityOf(target->info));
    // The source folder reached by another path is used by the source's own path.
    m_target = m_inPlace ? m_source : target->path;
    m_oneVolume = source->info.dwVolumeSerialNumber == target->info.dwVolumeSerialNumber;
    m_sourceNumbers = windowsFileNumbers(m_calls, m_source);
    // On one volume the answer for the source holds for the target too, so it is asked once.
    m_targetNumbers = m_oneVolume ? m_sourceNumbers : windowsFileNumbers(m_calls, m_target);
    m_copier.useFolders(m_source, m_target);
    return {};
}

Result<TargetFolder> WindowsFileFunctions::readTargetFolder() {
    return readWindowsFolder(m_calls, m_target, m_inPlace, m_source);
}

TargetTraits WindowsFileFunctions::targetTraits() {
    return windowsFolderTraits(m_calls, m_target, m_inPlace, m_source);
}

TargetState WindowsFileFunctions::examineTarget(const std::string& listed,
                                                const std::string& newName) {
    // The target comes first, since an absent one settles the matter without a look at the source.
    // Access 0 asks for metadata only, which can be had even where another program holds the file
    // unshared.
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
    // A new name can lead to the listed file itself: renaming "a.txt" to "A.txt" in a folder that
    // ignores case finds the same inode, and so does a second hard link. That is reported as
    // ListedFile, not as another file in the way.
    if (target.sameInode(identityOf(source->info))) {
        return {TargetKind::ListedFile};
    }
    if (isLink(source->info)) {
        // This look follows the link, to learn whether the target is the very file it points to. A
        // link that leads nowhere gives no pointee, and the target is then reported by its plain
        // kind.
        const Result<HeldEntry> pointee =
            holdEntry(m_calls, sourcePath(listed), 0, kShareAll, FILE_FLAG_BACKUP_SEMANTICS);
        if (pointee && identityOf(pointee->info).sameInode(target)) {
            return {TargetKind::LinkTarget};
        }
    }
    return {isFolder(there->info) ? TargetKind::Folder : TargetKind::File};
}

std::error_code WindowsFileFunctions::rename(const std::string& listed, const std::string& newName,
                                             Naming naming) {
    // With flags 0, an existing `newName` makes the move fail. MOVEFILE_COPY_ALLOWED is not passed
    // either, so a move to another volume fails instead of becoming a copy.
    const DWORD flags = naming == Naming::Replacing ? MOVEFILE_REPLACE_EXISTING : 0;
    return m_calls.moveFile(sourcePath(listed).c_str(), targetPath(newName).c_str(), flags) != FALSE
               ? std::error_code()
               : lastWindowsError();
}

Result<std::unique_ptr<UnnamedCopy>> WindowsFileFunctions::writeCopy(const std::string& listed,
                                                                     CopyFor) {
    // On an error the PendingCopy goes out of scope here, and its destructor removes the
    // unfinished hidden file. On success the caller owns it, and dropping it unnamed removes the
    // file likewise.
    auto copy = std::make_unique<PendingCopy>(m_calls);
    if (const std::error_code error = m_copier.write(listed, *copy)) {
        return error;
    }
    return std::unique_ptr<UnnamedCopy>(std::move(copy));
}

std::error_code WindowsFileFunctions::nameCopy(UnnamedCopy& copy, const std::string& newName,
                                               Naming naming) {
    // The cast is unchecked: `copy` must be one that writeCopy gave.
    return m_copier.name(static_cast<PendingCopy&>(copy), newName, naming);
}

void WindowsFileFunctions::putBack(const TrashedFile& went, const std::string& newName) {
    bringBack(went, targetPath(newName), FileNumbers::Kept);
}

// A second name needs hard links (NTFS): elsewhere there is none, and a failure to make one
// only takes away the way back that it would give.
Result<std::string> WindowsFileFunctions::keepSecondName(const std::string& newName) {
    std::string second = m_copier.nextTemporaryName();
    if (m_calls.createHardLink(targetPath(second).c_str(), targetPath(newName).c_str()) == FALSE) {
        // An empty name, not an error, tells the caller that there is no second name.
        return std::string();
    }
    return second;
}

void WindowsFileFunctions::restoreSecondName(const std::string& secondName,
                                             const std::string& newName) {
    // The kept file takes the place of whatever stands under `newName`, and the temporary name is
    // used up by the move.
    m_calls.moveFile(targetPath(secondName).c_str(), targetPath(newName).c_str(),
                     MOVEFILE_REPLACE_EXISTING);
}

std::error_code WindowsFileFunctions::removeIfStill(FolderSide side, const std::string& name,
                                                    const FileIdentity& expected,
                                                    Sameness sameness) {
    return removeHeld(pathOf(side, name), expected, sameness == Sameness::WholeIdentity);
}

// Removes the file at `path` only while it is `expected` (its whole identity, or only where it
// lives): the look and the removal are on one handle, which no writer shares.
std::error_code WindowsFileFunctions::removeHeld(const std::wstring& path,
                                                 const FileIdentity& expected, bool wholeIdentity,
                                                 FileNumbers numbers) {
    // The attribute rights go with DELETE so that a read-only mark can be dealt with on this same
    // handle; a second opening by path could reach another file.
    const Result<HeldEntry> held = holdEntry(
        m_calls, path, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, kShareWithReaders);
    if (!held) {
        return held.error();
    }
    const FileIdentity found = identityOf(held->info);
    // A file that has grown since `expected` was taken fails the whole comparison, but still
    // passes the one that asks only where it lives.
    if (wholeIdentity ? !stillTheSame(numbers, found, expected)
                      : !sameFile(numbers, found, expected)) {
        return FileError::NotTheSameFile;
    }
    return removeEvenReadOnly(m_calls, held->handle.get(), held->info);
}

bool WindowsFileFunctions::processGone(std::uint64_t pid) {
    // A number beyond 32 bits is no process id here and is not called gone: cast unchecked,
    // 0x100000001 would ask about process 1. This process counts as running without being asked
    // about.
    return pid <= 0xFFFFFFFFu && pid != m_calls.processId() &&
           !m_calls.processRuns(static_cast<DWORD>(pid));
}

bool WindowsFileFunctions::removeTemporary(const std::string& name) {
    WindowsHandle file(m_calls, m_calls.createFile(targetPath(name).c_str(), DELETE, kShareAll,
                                                   OPEN_EXISTING, kOpenEntry));
    // removeHandle gives an error code, so its negation means success. A file that cannot be
    // opened, a missing one included, gives false.
    return file.valid() && !removeHandle(m_calls, file.get());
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
    // Passes the source side's file numbers, where removeIfStill leaves removeHeld to its default.
    return removeHeld(sourcePath(listed), expected, true, fileNumbers(FolderSide::Source));
}

namespace {

// Owns the file handle and reads forward through it, each call going on where the last one ended.
class WindowsFileReader final : public FileReader {
  public:
    WindowsFileReader(WindowsCalls& calls, HANDLE file) : m_file(calls, file), m_calls(calls) {}

    Result<std::size_t> read(char* bytes, std::size_t length) override {
        // One call reads at most 1 GiB, so a caller must go by the returned count. Without the
        // limit, a length of 4 GiB would be cut to 0 by the cast and look like the end of the
        // file.
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(length, 1u << 30));
        DWORD got = 0;
        if (m_calls.readFile(m_file.get(), bytes, piece, &got) == FALSE) {
            return lastWindowsError();
        }
        return std::size_t{got};
    }

  private:
    WindowsHandle m_file;
    WindowsCalls& m_calls;
};

}  // namespace

Result<std::unique_ptr<FileReader>> WindowsFileFunctions::openToRead(FolderSide side,
                                                                     const std::string& name) {
    HANDLE file =
        m_calls.createFile(pathOf(side, name).c_str(), GENERIC_READ, kShareAll, OPEN_EXISTING, 0);
    if (file == INVALID_HANDLE_VALUE) {
        return lastWindowsError();
    }
    // The reader takes the handle before anything else can fail, so the error return below does
    // not leak it.
    auto reader = std::make_unique<WindowsFileReader>(m_calls, file);
    const Result<BY_HANDLE_FILE_INFORMATION> info = informationOf(m_calls, file);
    if (!info) {
        return info.error();
    }
    reader->regular = !isFolder(*info);
    // The size is the one at opening; read() is not bound by it.
    reader->size = identityOf(*info).size;
    return std::unique_ptr<FileReader>(std::move(reader));
}

}  // namespace plitvane
