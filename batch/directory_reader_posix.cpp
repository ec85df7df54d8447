#include "batch/directory_reader_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace plitvane {

int readDirectory(int folderFd, const std::function<void(int fd, const dirent& entry)>& visit) {
    // A descriptor of its own: reading moves the position, and closedir closes it.
    const int fd = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
        const int error = errno;
        close(fd);
        return error;
    }
    int error = 0;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(dir);
        if (entry == nullptr) {
            error = errno;
            break;
        }
        visit(fd, *entry);
    }
    closedir(dir);
    return error;
}

}  // namespace plitvane
