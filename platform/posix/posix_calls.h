#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace plitvane {

/// The POSIX calls that the file layer makes, one virtual function each, so that tests can
/// make any of them fail. Each returns what the system call returns and leaves errno as it
/// sets it.
class PosixCalls {
  public:
    virtual ~PosixCalls() = default;

    virtual int openAt(int dirFd, const char* name, int flags, mode_t mode);
    /// An unnamed file in the folder, for writing (open with O_TMPFILE).
    virtual int openUnnamed(int dirFd, mode_t mode);
    virtual int close(int fd);
    virtual int renameAt2(int fromDir, const char* from, int toDir, const char* to, unsigned flags);
    virtual int linkAt(int fromDir, const char* from, int toDir, const char* to, int flags);
    virtual int unlinkAt(int dirFd, const char* name);
    virtual int statAt(int dirFd, const char* name, struct stat* st, int flags);
    virtual int fileStat(int fd, struct stat* st);
    /// copy_file_range at explicit offsets, which it advances by what it copied.
    virtual ssize_t copyFileRange(int in, off_t* inOffset, int out, off_t* outOffset,
                                  std::size_t length);
    virtual int cloneFile(int out, int in);
    virtual off_t seek(int fd, off_t offset, int whence);
    virtual int truncate(int fd, off_t length);
    virtual ssize_t read(int fd, void* buffer, std::size_t length);
    virtual ssize_t write(int fd, const void* buffer, std::size_t length);
    /// pread and pwrite: at `offset`, whatever the descriptor's own offset.
    virtual ssize_t readAt(int fd, void* buffer, std::size_t length, off_t offset);
    virtual ssize_t writeAt(int fd, const void* buffer, std::size_t length, off_t offset);
    virtual int changeMode(int fd, mode_t mode);
    virtual int changeOwner(int fd, uid_t owner, gid_t group);
    virtual int setTimes(int fd, const struct timespec times[2]);
    virtual ssize_t listXattrs(int fd, char* list, std::size_t size);
    virtual ssize_t getXattr(int fd, const char* name, void* value, std::size_t size);
    virtual int setXattr(int fd, const char* name, const void* value, std::size_t size);
    virtual ssize_t readLinkAt(int dirFd, const char* name, char* buffer, std::size_t size);
    virtual int symlinkAt(const char* target, int dirFd, const char* name);
    virtual int changeOwnerAt(int dirFd, const char* name, uid_t owner, gid_t group, int flags);
    virtual int setTimesAt(int dirFd, const char* name, const struct timespec times[2], int flags);
    virtual int sync(int fd);
    /// Flushes the whole file system that `fd` is on (syncfs).
    virtual int syncFileSystem(int fd);
    virtual int makeFolder(int dirFd, const char* name, mode_t mode);
    /// The mount that holds `name` (statx STATX_MNT_ID); -1 with ENOSYS where the system does
    /// not tell. With AT_EMPTY_PATH and an empty name, the mount of `dirFd` itself.
    virtual int mountOf(int dirFd, const char* name, int flags, std::uint64_t* mount);
    virtual uid_t effectiveUser();
    virtual gid_t effectiveGroup();
    virtual pid_t processId();
    /// kill(2): with signal 0, whether the process exists (ESRCH when it is gone).
    virtual int signalProcess(pid_t pid, int signal);
    /// fcntl(2) with a lock command (F_OFD_SETLK, F_OFD_GETLK, ...).
    virtual int lockControl(int fd, int command, struct flock* lock);
};

}  // namespace plitvane
