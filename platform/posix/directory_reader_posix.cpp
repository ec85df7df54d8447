/*
 * Lists an open folder through a descriptor of its own, and settles an entry's type with a stat
 * where readdir gives only a link or nothing. The visitor gets that second descriptor, which is
 * open only while the listing runs.
 */
#include "platform/posix/directory_reader_posix.h"

#include "platform/posix/plain_io_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace plitvane {

namespace {

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

unsigned char entryType(int folderFd, const dirent& entry) {
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) {
        return entry.d_type;
    }
    struct stat st;
    if (fstatat(folderFd, entry.d_name, &st, 0) != 0) {
        return DT_UNKNOWN;
    }
    // Anything but a file or folder, such as a link to a FIFO, ends as DT_UNKNOWN too.
    return S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_UNKNOWN;
}

std::error_code readDirectory(int folderFd,
                              const std::function<void(int fd, const dirent& entry)>& visit) {
    // A descriptor of its own: reading moves the position, and closedir closes it.
    const int fd = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return lastError();
    }
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
        const std::error_code error = lastError();
        close(fd);
        return error;
    }
    std::error_code error;
    for (;;) {
        // readdir returns null both at the end and on failure; only errno tells them apart, and
        // `visit` may have left an old value there.
        errno = 0;
        const dirent* entry = readdir(dir);
        if (entry == nullptr) {
            error = lastError();  // none at the folder's end
            break;
        }
        if (!isDotOrDotDot(entry->d_name)) {
            visit(fd, *entry);
        }
    }
    closedir(dir);
    return error;
}

}  // namespace plitvane
