#include "platform/posix/target_folder_posix.h"

#include "platform/posix/directory_reader_posix.h"
#include "platform/posix/plain_io_posix.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>

namespace plitvane {

namespace {

// File-system magic numbers (statfs f_type) of the case-insensitive file systems.
constexpr long kVfatMagic = 0x4d44;
constexpr long kExfatMagic = 0x2011BAB0;
constexpr long kNtfs3Magic = 0x7366746e;
// The inode flag of an ext4 or f2fs folder that folds case (older headers lack it).
constexpr unsigned kCaseFoldFlag = 0x40000000;

std::size_t nameMaxOf(int folderFd) {
    const long max = fpathconf(folderFd, _PC_NAME_MAX);
    return max > 0 ? static_cast<std::size_t>(max) : kUsualNameMax;
}

bool sameFolder(int a, int b) {
    struct stat first;
    struct stat second;
    return fstat(a, &first) == 0 && fstat(b, &second) == 0 && sameFile(first, second);
}

}  // namespace

bool foldsCase(int folderFd) {
    struct statfs fs;
    if (fstatfs(folderFd, &fs) == 0) {
        const long type = static_cast<long>(fs.f_type);
        if (type == kVfatMagic || type == kExfatMagic || type == kNtfs3Magic) {
            return true;
        }
    }
    int flags = 0;
    return ioctl(folderFd, FS_IOC_GETFLAGS, &flags) == 0 &&
           (static_cast<unsigned>(flags) & kCaseFoldFlag) != 0;
}

// Whether names can be made in the folder, as the kernel would judge this process's attempt:
// a read-only mount answers EROFS, also to root.
std::error_code whyUnwritable(int folderFd) {
    return faccessat(folderFd, ".", W_OK | X_OK, AT_EACCESS) == 0 ? std::error_code() : lastError();
}

TargetTraits folderTraits(int folderFd, int sourceFd) {
    return {.comparison = NameComparison(foldsCase(folderFd)),
            .nameMax = nameMaxOf(folderFd),
            .isSourceFolder = sameFolder(folderFd, sourceFd),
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
