#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "batch/folder_files.h"

namespace plitvane {

namespace {

// On POSIX systems a hidden entry is one whose name begins with "." ("." and ".." too).
bool isHidden(const char* name) { return name[0] == '.'; }

// Whether an entry is of the kind, a link counting as what it points to.
bool isOfKind(int folderFd, const dirent& entry, unsigned char type, mode_t format) {
    if (entry.d_type == type) {
        return true;
    }
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) {
        return false;
    }
    struct stat st;
    return fstatat(folderFd, entry.d_name, &st, 0) == 0 && (st.st_mode & S_IFMT) == format;
}

// Visits the entries of the folder that are not hidden and are of the kind.
int readEntries(const std::string& folder, unsigned char type, mode_t format,
                const std::function<void(std::string_view)>& visit) {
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
        if (!isHidden(entry->d_name) && isOfKind(fd, *entry, type, format)) {
            visit(entry->d_name);
        }
    }
    closedir(dir);
    return error;
}

}  // namespace

int readFolderFiles(const std::string& folder,
                    const std::function<void(std::string_view)>& visit) {
    return readEntries(folder, DT_REG, S_IFREG, visit);
}

int readSubfolders(const std::string& folder,
                   const std::function<void(std::string_view)>& visit) {
    return readEntries(folder, DT_DIR, S_IFDIR, visit);
}

}  // namespace plitvane
