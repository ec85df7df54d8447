#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "batch/directory_reader_posix.h"
#include "batch/folder_files.h"

namespace plitvane {

namespace {

// On POSIX systems a hidden entry is one whose name begins with "." ("." and ".." too).
bool isHidden(const char* name) {
    return name[0] == '.';
}

// The entry's type, a link taking the type of what it points to (DT_UNKNOWN when dangling).
unsigned char typeOf(int folderFd, const dirent& entry) {
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) {
        return entry.d_type;
    }
    struct stat st;
    if (fstatat(folderFd, entry.d_name, &st, 0) != 0) {
        return DT_UNKNOWN;
    }
    return S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_UNKNOWN;
}

}  // namespace

int readFolderContents(const std::string& folder, FolderContents& contents) {
    contents = {};
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    const int error = readDirectory(fd, [&contents](int folderFd, const dirent& entry) {
        if (isHidden(entry.d_name)) {
            return;
        }
        switch (typeOf(folderFd, entry)) {
            case DT_REG:
                contents.files.emplace_back(entry.d_name);
                break;
            case DT_DIR:
                contents.subfolders.emplace_back(entry.d_name);
                break;
            default:
                break;
        }
    });
    close(fd);
    if (error != 0) {
        contents = {};
    }
    return error;
}

}  // namespace plitvane
