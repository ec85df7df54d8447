#include "platform/posix/target_folder_posix.h"

#include "platform/posix/directory_reader_posix.h"
#include "platform/posix/plain_io_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

namespace plitvane {

namespace {

// File-system magic numbers (statfs f_type): those that compare names without case, and those
// that compare them byte for byte unless a folder is marked to fold case.
constexpr long kVfatMagic = 0x4d44;
constexpr long kExfatMagic = 0x2011BAB0;
constexpr long kNtfs3Magic = 0x7366746e;
constexpr long kExtMagic = 0xEF53;
constexpr long kTmpfsMagic = 0x01021994;
constexpr long kF2fsMagic = 0xF2F52010;
constexpr long kBtrfsMagic = 0x9123683E;
constexpr long kXfsMagic = 0x58465342;
constexpr long kRamfsMagic = 0x858458f6;
constexpr long kFuseMagic = 0x65735546;
// The inode flag of an ext4, f2fs or tmpfs folder that folds case (older headers lack it).
constexpr unsigned kCaseFoldFlag = 0x40000000;
// How many of a folder's entries are looked at to learn how it compares names.
constexpr int kEntriesAsked = 64;

std::size_t nameMaxOf(int folderFd) {
    const long max = fpathconf(folderFd, _PC_NAME_MAX);
    return max > 0 ? static_cast<std::size_t>(max) : kUsualNameMax;
}

bool sameFolder(int a, int b) {
    struct stat first;
    struct stat second;
    return fstat(a, &first) == 0 && fstat(b, &second) == 0 && sameFile(first, second);
}

enum class CaseRule { Sensitive, Folds, Unknown };

// What a file system's kind says of how it compares names.
CaseRule caseRuleOfKind(int folderFd) {
    struct statfs fs;
    if (fstatfs(folderFd, &fs) != 0) {
        return CaseRule::Unknown;
    }
    switch (static_cast<long>(fs.f_type)) {
        case kVfatMagic:
        case kExfatMagic:
        case kNtfs3Magic:
            return CaseRule::Folds;
        case kExtMagic:
        case kTmpfsMagic:
        case kF2fsMagic: {
            int flags = 0;
            const bool folds = ioctl(folderFd, FS_IOC_GETFLAGS, &flags) == 0 &&
                               (static_cast<unsigned>(flags) & kCaseFoldFlag) != 0;
            return folds ? CaseRule::Folds : CaseRule::Sensitive;
        }
        case kBtrfsMagic:
        case kXfsMagic:
        case kRamfsMagic:
            return CaseRule::Sensitive;
        default:
            return CaseRule::Unknown;  // FUSE, network file systems: only the folder can tell
    }
}

// `name` with the case of its ASCII letters turned; the same where it has none.
std::string caseTurned(std::string_view name) {
    std::string turned(name);
    for (char& c : turned) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return turned;
}

// Whether an entry of exactly this name stands in the folder (readdir's names, not a lookup,
// which a folder that folds case answers for any case).
bool listsExactly(int folderFd, std::string_view wanted) {
    const int fd = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* folder = fd >= 0 ? fdopendir(fd) : nullptr;
    if (folder == nullptr) {
        if (fd >= 0) {
            close(fd);
        }
        return false;
    }
    bool listed = false;
    while (const dirent* entry = readdir(folder)) {
        if (wanted == entry->d_name) {
            listed = true;
            break;
        }
    }
    closedir(folder);
    return listed;
}

// Asks the folder itself: an entry is looked up under its name with the case of its letters
// turned. Where that finds a file that no entry of that very name stands for, the folder folds
// case; where it finds nothing, it does not. (A FUSE file system may give one file another
// inode number for each name it is found under: the listing decides.) Nothing is written to
// ask. An empty folder, or one whose names have no letters, cannot tell.
std::optional<bool> foldsByItsEntries(int folderFd) {
    const int fd = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* folder = fd >= 0 ? fdopendir(fd) : nullptr;
    if (folder == nullptr) {
        if (fd >= 0) {
            close(fd);
        }
        return std::nullopt;
    }
    std::optional<bool> folds;
    for (int asked = 0; asked < kEntriesAsked && !folds;) {
        const dirent* entry = readdir(folder);
        if (entry == nullptr) {
            break;
        }
        const std::string name = entry->d_name;
        const std::string turned = caseTurned(name);
        if (turned == name) {
            continue;
        }
        ++asked;
        struct stat found;
        struct stat underTurned;
        if (fstatat(fd, name.c_str(), &found, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;  // gone meanwhile
        }
        if (fstatat(fd, turned.c_str(), &underTurned, AT_SYMLINK_NOFOLLOW) != 0) {
            folds = false;
        } else {
            folds = sameFile(found, underTurned) || !listsExactly(fd, turned);
        }
    }
    closedir(folder);
    return folds;
}

}  // namespace

FileNumbers fileNumbersOf(int folderFd) {
    struct statfs fs;
    if (fstatfs(folderFd, &fs) != 0) {
        return FileNumbers::Kept;
    }
    const long type = static_cast<long>(fs.f_type);
    const bool notKept = type == kVfatMagic || type == kExfatMagic || type == kFuseMagic;
    return notKept ? FileNumbers::NotKept : FileNumbers::Kept;
}

CaseComparison caseComparisonOf(int folderFd) {
    switch (caseRuleOfKind(folderFd)) {
        case CaseRule::Folds:
            return {.folds = true, .sure = true};
        case CaseRule::Sensitive:
            return {.folds = false, .sure = true};
        case CaseRule::Unknown:
            break;
    }
    // Known limit: an empty folder of an unknown kind is taken to compare bytes; a run into it
    // still never replaces a file it made itself under a name that differs in case only.
    return {.folds = foldsByItsEntries(folderFd).value_or(false), .sure = false};
}

// Whether names can be made in the folder, as the kernel would judge this process's attempt:
// a read-only mount answers EROFS, also to root.
std::error_code whyUnwritable(int folderFd) {
    return faccessat(folderFd, ".", W_OK | X_OK, AT_EACCESS) == 0 ? std::error_code() : lastError();
}

// A folder that folds case is on a file system of Windows' family (FAT, exFAT, NTFS): the
// names that Windows refuses are refused there too, so that its files stay usable there.
TargetTraits folderTraits(int folderFd, int sourceFd) {
    const CaseComparison comparison = caseComparisonOf(folderFd);
    return {.comparison = NameComparison(comparison.folds),
            .nameMax = nameMaxOf(folderFd),
            .isSourceFolder = sameFolder(folderFd, sourceFd),
            .windowsNames = comparison.folds,
            .comparisonSure = comparison.sure,
            .unwritable = whyUnwritable(folderFd),
            .sourceUnwritable = whyUnwritable(sourceFd)};
}

Result<TargetFolder> readFolderEntries(int folderFd, int sourceFd) {
    TargetFolder folder(folderTraits(folderFd, sourceFd));
    const std::error_code error = readDirectory(folderFd, [&folder](int fd, const dirent& entry) {
        // A link counts as what it points to; a dangling link is an entry all the same.
        folder.add(entry.d_name,
                   entryType(fd, entry) == DT_DIR ? EntryKind::Folder : EntryKind::File);
    });
    if (error) {
        return error;
    }
    folder.seal();
    return folder;
}

}  // namespace plitvane
