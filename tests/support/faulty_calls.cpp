#include "faulty_calls.h"

#include <cerrno>

namespace plitvane::test {

bool FaultyCalls::fails(const std::string& kind) {
    const int n = ++m_countByKind[kind];
    if (auto hook = m_before.find(kind); hook != m_before.end() && hook->second.n == n) {
        auto action = std::move(hook->second.action);
        m_before.erase(hook);
        action();
    }
    ++m_steps;
    if (m_beforeStep.action && m_steps == m_beforeStep.n) {
        m_beforeStep.action();
    }
    if (m_steps == m_failStep) {
        m_failedKind = kind;
        errno = m_stepError;
        return true;
    }
    if (auto fault = m_failByKind.find(kind);
        fault != m_failByKind.end() && (fault->second.n == n || fault->second.n == 0)) {
        errno = fault->second.error;
        return true;
    }
    return false;
}

int FaultyCalls::openAt(int dirFd, const char* name, int flags, mode_t mode) {
    return fails("openAt") ? -1 : PosixCalls::openAt(dirFd, name, flags, mode);
}

int FaultyCalls::openUnnamed(int dirFd, mode_t mode) {
    return fails("openUnnamed") ? -1 : PosixCalls::openUnnamed(dirFd, mode);
}

int FaultyCalls::renameAt2(int fromDir, const char* from, int toDir, const char* to,
                           unsigned flags) {
    if (fails("renameAt2")) {
        return -1;
    }
    if (!m_crossingName.empty() && m_crossingName == from) {
        errno = EXDEV;
        return -1;
    }
    return PosixCalls::renameAt2(fromDir, from, toDir, to, flags);
}

int FaultyCalls::linkAt(int fromDir, const char* from, int toDir, const char* to, int flags) {
    if (fails("linkAt")) {
        return -1;
    }
    if (!m_crossingName.empty() && m_crossingName == from) {
        errno = EXDEV;
        return -1;
    }
    return PosixCalls::linkAt(fromDir, from, toDir, to, flags);
}

int FaultyCalls::unlinkAt(int dirFd, const char* name) {
    return fails("unlinkAt") ? -1 : PosixCalls::unlinkAt(dirFd, name);
}

int FaultyCalls::statAt(int dirFd, const char* name, struct stat* st, int flags) {
    return fails("statAt") ? -1 : PosixCalls::statAt(dirFd, name, st, flags);
}

int FaultyCalls::fileStat(int fd, struct stat* st) {
    return fails("fileStat") ? -1 : PosixCalls::fileStat(fd, st);
}

ssize_t FaultyCalls::copyFileRange(int in, off_t* inOffset, int out, off_t* outOffset,
                                   std::size_t length) {
    return fails("copyFileRange") ? -1
                                  : PosixCalls::copyFileRange(in, inOffset, out, outOffset, length);
}

int FaultyCalls::cloneFile(int out, int in) {
    return fails("cloneFile") ? -1 : PosixCalls::cloneFile(out, in);
}

off_t FaultyCalls::seek(int fd, off_t offset, int whence) {
    return fails("seek") ? -1 : PosixCalls::seek(fd, offset, whence);
}

int FaultyCalls::truncate(int fd, off_t length) {
    return fails("truncate") ? -1 : PosixCalls::truncate(fd, length);
}

ssize_t FaultyCalls::read(int fd, void* buffer, std::size_t length) {
    return fails("read") ? -1 : PosixCalls::read(fd, buffer, length);
}

ssize_t FaultyCalls::write(int fd, const void* buffer, std::size_t length) {
    return fails("write") ? -1 : PosixCalls::write(fd, buffer, length);
}

ssize_t FaultyCalls::readAt(int fd, void* buffer, std::size_t length, off_t offset) {
    return fails("readAt") ? -1 : PosixCalls::readAt(fd, buffer, length, offset);
}

ssize_t FaultyCalls::writeAt(int fd, const void* buffer, std::size_t length, off_t offset) {
    return fails("writeAt") ? -1 : PosixCalls::writeAt(fd, buffer, length, offset);
}

int FaultyCalls::changeMode(int fd, mode_t mode) {
    return fails("changeMode") ? -1 : PosixCalls::changeMode(fd, mode);
}

int FaultyCalls::changeOwner(int fd, uid_t owner, gid_t group) {
    return fails("changeOwner") ? -1 : PosixCalls::changeOwner(fd, owner, group);
}

int FaultyCalls::setTimes(int fd, const struct timespec times[2]) {
    return fails("setTimes") ? -1 : PosixCalls::setTimes(fd, times);
}

ssize_t FaultyCalls::listXattrs(int fd, char* list, std::size_t size) {
    return fails("listXattrs") ? -1 : PosixCalls::listXattrs(fd, list, size);
}

ssize_t FaultyCalls::getXattr(int fd, const char* name, void* value, std::size_t size) {
    return fails("getXattr") ? -1 : PosixCalls::getXattr(fd, name, value, size);
}

int FaultyCalls::setXattr(int fd, const char* name, const void* value, std::size_t size) {
    return fails("setXattr") ? -1 : PosixCalls::setXattr(fd, name, value, size);
}

ssize_t FaultyCalls::readLinkAt(int dirFd, const char* name, char* buffer, std::size_t size) {
    return fails("readLinkAt") ? -1 : PosixCalls::readLinkAt(dirFd, name, buffer, size);
}

int FaultyCalls::symlinkAt(const char* target, int dirFd, const char* name) {
    return fails("symlinkAt") ? -1 : PosixCalls::symlinkAt(target, dirFd, name);
}

int FaultyCalls::changeOwnerAt(int dirFd, const char* name, uid_t owner, gid_t group, int flags) {
    return fails("changeOwnerAt") ? -1
                                  : PosixCalls::changeOwnerAt(dirFd, name, owner, group, flags);
}

int FaultyCalls::setTimesAt(int dirFd, const char* name, const struct timespec times[2],
                            int flags) {
    return fails("setTimesAt") ? -1 : PosixCalls::setTimesAt(dirFd, name, times, flags);
}

int FaultyCalls::sync(int fd) {
    return fails("sync") ? -1 : PosixCalls::sync(fd);
}

int FaultyCalls::syncFileSystem(int fd) {
    return fails("syncFileSystem") ? -1 : PosixCalls::syncFileSystem(fd);
}

int FaultyCalls::makeFolder(int dirFd, const char* name, mode_t mode) {
    return fails("makeFolder") ? -1 : PosixCalls::makeFolder(dirFd, name, mode);
}

int FaultyCalls::mountOf(int dirFd, const char* name, int flags, std::uint64_t* mount) {
    return fails("mountOf") ? -1 : PosixCalls::mountOf(dirFd, name, flags, mount);
}

int FaultyCalls::signalProcess(pid_t pid, int signal) {
    return fails("signalProcess") ? -1 : PosixCalls::signalProcess(pid, signal);
}

int FaultyCalls::close(int fd) {
    // A failed close still releases the descriptor, as on Linux.
    if (fails("close")) {
        const int error = errno;
        PosixCalls::close(fd);
        errno = error;
        return -1;
    }
    return PosixCalls::close(fd);
}

int FaultyCalls::lockControl(int fd, int command, struct flock* lock) {
    return fails("lockControl") ? -1 : PosixCalls::lockControl(fd, command, lock);
}

}  // namespace plitvane::test
