/*
 * Reads one folder into lists of names, then answers questions about a single file or folder by
 * its path. The listing opens the folder once and sorts its entries by type and by a leading dot,
 * without gathering sizes or times. Those come from a later call for each file, which can also
 * read the photo date out of the file's header. The calls share no state; each closes the
 * descriptor it opens, and failures come back as error codes in the Result.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "core/folder_files.h"
#include "platform/folder_paths.h"
#include "platform/photo_date.h"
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

Result<FolderContents> readFolderContents(const std::string& folder, KeysWhileReading* keys) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return lastError();
    }
    FolderContents contents{
        .files = {}, .subfolders = {}, .others = TargetFolder(folderTraits(fd, fd))};
    const std::error_code error = readDirectory(fd, [&](int folderFd, const dirent& entry) {
        const unsigned char type = entryType(folderFd, entry);
        const bool hidden = isHidden(entry.d_name);
        // The lists overlap: a visible folder "sub" goes into others and subfolders, a hidden
        // ".cache" into others alone, and a visible regular file into files alone. A symbolic link
        // or a device counts as a File in others.
        if (hidden || type != DT_REG) {
            contents.others.add(entry.d_name, type == DT_DIR ? EntryKind::Folder : EntryKind::File);
        }
        if (hidden) {
            return;
        }
        if (type == DT_REG) {
            contents.files.emplace_back(entry.d_name);
            if (keys != nullptr) {
                keys->add(contents.files.back());
            }
        } else if (type == DT_DIR) {
            contents.subfolders.emplace_back(entry.d_name);
        }
    });
    close(fd);
    // A reading that fails midway gives up the names gathered so far, so a caller never takes a
    // partial list for the whole folder.
    if (error) {
        return error;
    }
    return contents;
}

namespace {

// YYYYMMDDhhmmss of a time on the local calendar.
std::int64_t localCalendarKey(time_t seconds) {
    struct tm local {};
    localtime_r(&seconds, &local);
    // tm_year counts from 1900 and tm_mon from 0: 124 and 2 stand for March 2024, so 5 March 2024,
    // 07:08:09 gives 20240305070809.
    return calendarNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                          local.tm_min, local.tm_sec);
}

// Up to `count` bytes of the open file from `offset` on.
std::string readAt(int fd, std::size_t offset, std::size_t count) {
    std::string bytes(count, '\0');
    std::size_t have = 0;
    // pread may return fewer bytes than asked, so the rest is asked for again until the end of the
    // file or an error. Of a 10-byte file, 8 bytes from offset 6 come back as 4.
    while (have < count) {
        const ssize_t got =
            pread(fd, bytes.data() + have, count - have, static_cast<off_t>(offset + have));
        if (got <= 0) {
            break;
        }
        have += static_cast<std::size_t>(got);
    }
    bytes.resize(have);
    return bytes;
}

}  // namespace

Result<ListedFileFacts> listedFileFacts(const std::string& folder, const std::string& name,
                                        bool withTaken) {
    const std::string path = childPath(folder, name, PathStyle::Posix);
    const auto factsOf = [](const struct stat& st) {
        return ListedFileFacts{.size = st.st_size,
                               .modifiedSeconds = st.st_mtim.tv_sec,
                               .modifiedNanoseconds = st.st_mtim.tv_nsec,
                               .modifiedLocal = localCalendarKey(st.st_mtim.tv_sec),
                               .taken = std::nullopt};
    };
    struct stat st {};
    // Without the photo date the file is never opened, so one that may not be read still gives its
    // size and times.
    if (!withTaken) {
        if (stat(path.c_str(), &st) != 0) {
            return lastError();
        }
        return factsOf(st);
    }
    // Read from the file that was looked at: what its header says is its own.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    // O_NONBLOCK keeps the open from waiting for a writer where the name is a FIFO.
    if (fd < 0) {
        return lastError();
    }
    if (fstat(fd, &st) != 0) {
        // Taken before close, which may set errno anew.
        const std::error_code error = lastError();
        close(fd);
        return error;
    }
    ListedFileFacts facts = factsOf(st);
    if (S_ISREG(st.st_mode)) {
        facts.taken = photoTakenIn(
            [fd](std::size_t offset, std::size_t count) { return readAt(fd, offset, count); });
    }
    close(fd);
    return facts;
}

Result<FileIdentity> folderIdentity(const std::string& folder) {
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) {
        return lastError();
    }
    // stat follows symbolic links, so a link to a folder passes and gives the identity of the
    // folder it leads to.
    if (!S_ISDIR(st.st_mode)) {
        return std::make_error_code(std::errc::not_a_directory);
    }
    return identityOf(st);
}

}  // namespace plitvane
