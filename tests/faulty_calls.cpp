/*
 * Puts chosen failures in front of the real system calls, so that tests can break a file operation
 * at an exact point. Every override asks fails() first and passes the call on to PosixCalls only
 * if it says no; otherwise it returns -1 with errno set, as the system would. The counters live as
 * long as the object, so a test that wants its steps numbered from 1 needs a fresh one.
 */
#include "faulty_calls.h"

#include <cerrno>

namespace plitvane::test {

bool FaultyCalls::fails(const std::string& kind) {
    if (auto hook = m_before.find(kind); hook != m_before.end()) {
        // The action is moved out and its entry erased before it runs, so it runs once, and calls
        // it makes through this object can't start it again.
        auto action = std::move(hook->second);
        m_before.erase(hook);
        action();
    }
    // Counting comes before the comparisons, so the first call is number 1 in both counts. Calls
    // that are made to fail are counted too.
    ++m_steps;
    const int n = ++m_countByKind[kind];
    // A step fault wins over a fault by kind on the same call, and only it is recorded in
    // m_failedKind.
    if (m_steps == m_failStep) {
        m_failedKind = kind;
        errno = m_stepError;
        return true;
    }
    // Only the n-th call of the kind fails: with n = 1 a retry goes through.
    if (auto fault = m_failByKind.find(kind); fault != m_failByKind.end() && fault->second.n == n) {
        errno = fault->second.error;
        return true;
    }
    return false;
}

// A failing call never reaches the system, so it leaves nothing half done.
int FaultyCalls::openAt(int dirFd, const char* name, int flags, mode_t mode) {
    return fails("openAt") ? -1 : PosixCalls::openAt(dirFd, name, flags, mode);
}

int FaultyCalls::close(int fd) {
    // A failed close still releases the descriptor, as on Linux.
    if (fails("close")) {
        // The real close may change errno, so the injected error is kept aside and put back.
        const int error = errno;
        PosixCalls::close(fd);
        errno = error;
        return -1;
    }
    return PosixCalls::close(fd);
}

int FaultyCalls::renameAt2(int fromDir, const char* from, int toDir, const char* to,
                           unsigned flags) {
    return fails("renameAt2") ? -1 : PosixCalls::renameAt2(fromDir, from, toDir, to, flags);
}

int FaultyCalls::linkAt(int fromDir, const char* from, int toDir, const char* to) {
    return fails("linkAt") ? -1 : PosixCalls::linkAt(fromDir, from, toDir, to);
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

ssize_t FaultyCalls::copyFileRange(int in, int out, std::size_t length) {
    return fails("copyFileRange") ? -1 : PosixCalls::copyFileRange(in, out, length);
}

ssize_t FaultyCalls::read(int fd, void* buffer, std::size_t length) {
    return fails("read") ? -1 : PosixCalls::read(fd, buffer, length);
}

ssize_t FaultyCalls::write(int fd, const void* buffer, std::size_t length) {
    return fails("write") ? -1 : PosixCalls::write(fd, buffer, length);
}

int FaultyCalls::changeMode(int fd, mode_t mode) {
    return fails("changeMode") ? -1 : PosixCalls::changeMode(fd, mode);
}

int FaultyCalls::setTimes(int fd, const struct timespec times[2]) {
    return fails("setTimes") ? -1 : PosixCalls::setTimes(fd, times);
}

int FaultyCalls::sync(int fd) {
    return fails("sync") ? -1 : PosixCalls::sync(fd);
}

}  // namespace plitvane::test
