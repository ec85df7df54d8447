/*
 * Forwards each call to the system unchanged, so a failure comes back as -1 with the reason in
 * errno. Nothing is retried here: interruptions and short reads, writes or copies are the caller's
 * to handle.
 */
#include "batch/posix_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace plitvane {

int PosixCalls::openAt(int dirFd, const char* name, int flags, mode_t mode) {
    return ::openat(dirFd, name, flags, mode);
}

int PosixCalls::close(int fd) {
    return ::close(fd);
}

int PosixCalls::renameAt2(int fromDir, const char* from, int toDir, const char* to,
                          unsigned flags) {
    return ::renameat2(fromDir, from, toDir, to, flags);
}

int PosixCalls::linkAt(int fromDir, const char* from, int toDir, const char* to) {
    // Flag 0 links a symbolic link itself, not its target; a taken name fails with EEXIST.
    return ::linkat(fromDir, from, toDir, to, 0);
}

int PosixCalls::unlinkAt(int dirFd, const char* name) {
    // Without AT_REMOVEDIR this refuses folders.
    return ::unlinkat(dirFd, name, 0);
}

int PosixCalls::statAt(int dirFd, const char* name, struct stat* st, int flags) {
    return ::fstatat(dirFd, name, st, flags);
}

int PosixCalls::fileStat(int fd, struct stat* st) {
    return ::fstat(fd, st);
}

ssize_t PosixCalls::copyFileRange(int in, int out, std::size_t length) {
    // Null offsets make the copy use and advance both descriptors' own positions, so repeated
    // calls carry on.
    return ::copy_file_range(in, nullptr, out, nullptr, length, 0);
}

ssize_t PosixCalls::read(int fd, void* buffer, std::size_t length) {
    return ::read(fd, buffer, length);
}

ssize_t PosixCalls::write(int fd, const void* buffer, std::size_t length) {
    return ::write(fd, buffer, length);
}

int PosixCalls::changeMode(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}

int PosixCalls::setTimes(int fd, const struct timespec times[2]) {
    return ::futimens(fd, times);
}

int PosixCalls::sync(int fd) {
    return ::fsync(fd);
}

}  // namespace plitvane
