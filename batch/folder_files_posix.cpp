#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "batch/folder_files.h"

namespace plitvane {

namespace {

// On POSIX systems a hidden entry is one whose name begins with "." ("." and ".." too).
bool isHidden(const char* name) {
    return name[0] == '.';
}

bool isListableFile(int folderFd, const dirent& entry) {
    if (entry.d_type == DT_REG) {
        return true;
    }
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) {
        return false;
    }
    struct stat st;
    return fstatat(folderFd, entry.d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

int readFolderFiles(const std::string& folder, const std::function<void(std::string_view)>& visit) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
        if (!isHidden(entry->d_name) && isListableFile(fd, *entry)) {
            visit(entry->d_name);
        }
    }
    closedir(dir);
    return error;
}

}  // namespace plitvane
