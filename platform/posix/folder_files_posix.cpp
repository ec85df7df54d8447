#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/folder_files.h"
#include "platform/folder_paths.h"
#include "platform/posix/directory_reader_posix.h"
#include "platform/posix/plain_io_posix.h"
#include "platform/posix/target_folder_posix.h"
#include "platform/system.h"

namespace plitvane {

namespace {

// On POSIX systems a hidden entry is one whose name begins with ".".
bool isHidden(const char* name) {
    return name[0] == '.';
}

}  // namespace

Result<FolderContents> readFolderContents(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return lastError();
    }
    FolderContents contents{
        .files = {}, .subfolders = {}, .others = TargetFolder(folderTraits(fd, fd))};
    const std::error_code error = readDirectory(fd, [&](int folderFd, const dirent& entry) {
        const unsigned char type = entryType(folderFd, entry);
        const bool hidden = isHidden(entry.d_name);
        if (hidden || type != DT_REG) {
            contents.others.add(entry.d_name, type == DT_DIR ? EntryKind::Folder : EntryKind::File);
        }
        if (hidden) {
            return;
        }
        if (type == DT_REG) {
            contents.files.emplace_back(entry.d_name);
        } else if (type == DT_DIR) {
            contents.subfolders.emplace_back(entry.d_name);
        }
    });
    close(fd);
    if (error) {
        return error;
    }
    return contents;
}

Result<FileIdentity> listedFileFacts(const std::string& folder, const std::string& name) {
    struct stat st {};
    if (fstatat(AT_FDCWD, childPath(folder, name, PathStyle::Posix).c_str(), &st, 0) != 0) {
        return lastError();
    }
    return identityOf(st);
}

Result<FileIdentity> folderIdentity(const std::string& folder) {
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) {
        return lastError();
    }
    if (!S_ISDIR(st.st_mode)) {
        return std::make_error_code(std::errc::not_a_directory);
    }
    return identityOf(st);
}

}  // namespace plitvane
