/*
 * Passes each call on to the system, nearly always with its arguments as they came and with errno
 * left for the caller to read at once. Retries, short reads and writes, and cleaning up are the
 * callers' business. A few methods fix the flags themselves, and mountOf alone looks into the
 * answer and can set errno on its own.
 */
#include "platform/posix/posix_calls.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>

namespace plitvane {

int PosixCalls::openAt(int dirFd, const char* name, int flags, mode_t mode) {
    return ::openat(dirFd, name, flags, mode);
}

// The "." stands for the folder of `dirFd` itself. As O_EXCL is not given, the file can still get
// a name through linkAt; without one it is gone once its last descriptor is closed.
int PosixCalls::openUnnamed(int dirFd, mode_t mode) {
    return ::openat(dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

int PosixCalls::close(int fd) {
    return ::close(fd);
}

// With flags 0 an existing target is replaced; RENAME_NOREPLACE makes that fail with EEXIST.
int PosixCalls::renameAt2(int fromDir, const char* from, int toDir, const char* to,
                          unsigned flags) {
    return ::renameat2(fromDir, from, toDir, to, flags);
}

int PosixCalls::linkAt(int fromDir, const char* from, int toDir, const char* to, int flags) {
    return ::linkat(fromDir, from, toDir, to, flags);
}

// Flags 0 leave out AT_REMOVEDIR, so this does not remove folders.
int PosixCalls::unlinkAt(int dirFd, const char* name) {
    return ::unlinkat(dirFd, name, 0);
}

int PosixCalls::statAt(int dirFd, const char* name, struct stat* st, int flags) {
    return ::fstatat(dirFd, name, st, flags);
}

int PosixCalls::fileStat(int fd, struct stat* st) {
    return ::fstat(fd, st);
}

// May copy less than `length`, and returns 0 at the end of the input, so a caller has to loop.
ssize_t PosixCalls::copyFileRange(int in, off_t* inOffset, int out, off_t* outOffset,
                                  std::size_t length) {
    return ::copy_file_range(in, inOffset, out, outOffset, length, 0);
}

// The target comes first, as in the ioctl: `out` is made to share the data of `in`, which both
// have to be on a file system that supports it.
int PosixCalls::cloneFile(int out, int in) {
    return ::ioctl(out, FICLONE, in);
}

off_t PosixCalls::seek(int fd, off_t offset, int whence) {
    return ::lseek(fd, offset, whence);
}

int PosixCalls::truncate(int fd, off_t length) {
    return ::ftruncate(fd, length);
}

ssize_t PosixCalls::read(int fd, void* buffer, std::size_t length) {
    return ::read(fd, buffer, length);
}

ssize_t PosixCalls::write(int fd, const void* buffer, std::size_t length) {
    return ::write(fd, buffer, length);
}

ssize_t PosixCalls::readAt(int fd, void* buffer, std::size_t length, off_t offset) {
    return ::pread(fd, buffer, length, offset);
}

ssize_t PosixCalls::writeAt(int fd, const void* buffer, std::size_t length, off_t offset) {
    return ::pwrite(fd, buffer, length, offset);
}

int PosixCalls::changeMode(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}

// Can clear the set-user-ID and set-group-ID bits, so a mode that holds them has to be set after
// the owner.
int PosixCalls::changeOwner(int fd, uid_t owner, gid_t group) {
    return ::fchown(fd, owner, group);
}

// times[0] is the access time and times[1] the modification time.
int PosixCalls::setTimes(int fd, const struct timespec times[2]) {
    return ::futimens(fd, times);
}

// Size 0 asks only for the room needed. The names come one after another, each ended by a null
// byte.
ssize_t PosixCalls::listXattrs(int fd, char* list, std::size_t size) {
    return ::flistxattr(fd, list, size);
}

ssize_t PosixCalls::getXattr(int fd, const char* name, void* value, std::size_t size) {
    return ::fgetxattr(fd, name, value, size);
}

// Flags 0 create the attribute or replace its value, whichever applies.
int PosixCalls::setXattr(int fd, const char* name, const void* value, std::size_t size) {
    return ::fsetxattr(fd, name, value, size, 0);
}

// The text gets no closing null byte and is cut without an error when it does not fit, so a result
// equal to `size` may be incomplete.
ssize_t PosixCalls::readLinkAt(int dirFd, const char* name, char* buffer, std::size_t size) {
    return ::readlinkat(dirFd, name, buffer, size);
}

int PosixCalls::symlinkAt(const char* target, int dirFd, const char* name) {
    return ::symlinkat(target, dirFd, name);
}

int PosixCalls::changeOwnerAt(int dirFd, const char* name, uid_t owner, gid_t group, int flags) {
    return ::fchownat(dirFd, name, owner, group, flags);
}

int PosixCalls::setTimesAt(int dirFd, const char* name, const struct timespec times[2], int flags) {
    return ::utimensat(dirFd, name, times, flags);
}

// Covers the file's data and metadata but not its name, which needs a sync of the folder that
// holds it.
int PosixCalls::sync(int fd) {
    return ::fsync(fd);
}

int PosixCalls::syncFileSystem(int fd) {
    return ::syncfs(fd);
}

// The umask takes bits away from `mode`: 0777 under 022 gives 0755.
int PosixCalls::makeFolder(int dirFd, const char* name, mode_t mode) {
    return ::mkdirat(dirFd, name, mode);
}

int PosixCalls::mountOf(int dirFd, const char* name, int flags, std::uint64_t* mount) {
    struct statx st {};
    if (::statx(dirFd, name, flags, STATX_MNT_ID, &st) != 0) {
        return -1;
    }
    // statx succeeds even where it cannot fill a field; only the mask tells. errno is set by hand,
    // as no call failed.
    if ((st.stx_mask & STATX_MNT_ID) == 0) {
        errno = ENOSYS;  // a kernel before 5.8
        return -1;
    }
    *mount = st.stx_mnt_id;
    return 0;
}

uid_t PosixCalls::effectiveUser() {
    return ::geteuid();
}

gid_t PosixCalls::effectiveGroup() {
    return ::getegid();
}

pid_t PosixCalls::processId() {
    return ::getpid();
}

int PosixCalls::signalProcess(pid_t pid, int signal) {
    return ::kill(pid, signal);
}

// For the F_OFD_ commands l_pid has to be 0 on the way in. A query writes its answer back into
// `lock`.
int PosixCalls::lockControl(int fd, int command, struct flock* lock) {
    return ::fcntl(fd, command, lock);
}

}  // namespace plitvane
