#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/posix/posix_calls.h"

namespace plitvane::test {

/// System calls that fail on purpose: the k-th call of all, or the n-th call of one kind, with
/// a chosen errno; and a hook that runs before a kind of call, for races.
class FaultyCalls : public PosixCalls {
  public:
    /// Fails the k-th call counted over all kinds (from 1).
    void failStep(int k, int error) {
        m_failStep = k;
        m_stepError = error;
    }
    /// Fails the n-th call of one kind (from 1): "openAt", "renameAt2", "linkAt", ...
    void failCall(const std::string& kind, int n, int error) { m_failByKind[kind] = {n, error}; }
    /// Fails every call of one kind.
    void failEvery(const std::string& kind, int error) { m_failByKind[kind] = {0, error}; }
    /// Runs `action` once, just before the n-th call of a kind (from 1).
    void before(const std::string& kind, std::function<void()> action, int n = 1) {
        m_before[kind] = {n, std::move(action)};
    }
    /// Runs `action` just before the k-th call counted over all kinds (from 1): a kill there
    /// cuts a run at that step boundary.
    void beforeStep(int k, std::function<void()> action) { m_beforeStep = {k, std::move(action)}; }
    /// Every rename and link of the name `name` fails with EXDEV, as between two file systems.
    void renamesCrossFileSystems(const std::string& name) { m_crossingName = name; }
    int steps() const { return m_steps; }
    /// The kind of call that failStep made fail, empty while none has.
    const std::string& failedKind() const { return m_failedKind; }

    int openAt(int dirFd, const char* name, int flags, mode_t mode) override;
    int openUnnamed(int dirFd, mode_t mode) override;
    int close(int fd) override;
    int renameAt2(int fromDir, const char* from, int toDir, const char* to,
                  unsigned flags) override;
    int linkAt(int fromDir, const char* from, int toDir, const char* to, int flags) override;
    int unlinkAt(int dirFd, const char* name) override;
    int statAt(int dirFd, const char* name, struct stat* st, int flags) override;
    int fileStat(int fd, struct stat* st) override;
    ssize_t copyFileRange(int in, off_t* inOffset, int out, off_t* outOffset,
                          std::size_t length) override;
    int cloneFile(int out, int in) override;
    off_t seek(int fd, off_t offset, int whence) override;
    int truncate(int fd, off_t length) override;
    ssize_t read(int fd, void* buffer, std::size_t length) override;
    ssize_t write(int fd, const void* buffer, std::size_t length) override;
    ssize_t readAt(int fd, void* buffer, std::size_t length, off_t offset) override;
    ssize_t writeAt(int fd, const void* buffer, std::size_t length, off_t offset) override;
    int changeMode(int fd, mode_t mode) override;
    int changeOwner(int fd, uid_t owner, gid_t group) override;
    int setTimes(int fd, const struct timespec times[2]) override;
    ssize_t listXattrs(int fd, char* list, std::size_t size) override;
    ssize_t getXattr(int fd, const char* name, void* value, std::size_t size) override;
    int setXattr(int fd, const char* name, const void* value, std::size_t size) override;
    ssize_t readLinkAt(int dirFd, const char* name, char* buffer, std::size_t size) override;
    int symlinkAt(const char* target, int dirFd, const char* name) override;
    int changeOwnerAt(int dirFd, const char* name, uid_t owner, gid_t group, int flags) override;
    int setTimesAt(int dirFd, const char* name, const struct timespec times[2], int flags) override;
    int sync(int fd) override;
    int syncFileSystem(int fd) override;
    int makeFolder(int dirFd, const char* name, mode_t mode) override;
    int mountOf(int dirFd, const char* name, int flags, std::uint64_t* mount) override;
    int signalProcess(pid_t pid, int signal) override;
    int lockControl(int fd, int command, struct flock* lock) override;

  private:
    std::string m_crossingName;
    /// Counts the call; true (with errno set) when it is to fail.
    bool fails(const std::string& kind);

    struct KindFault {
        int n = 0;
        int error = 0;
    };
    int m_steps = 0;
    int m_failStep = 0;
    int m_stepError = 0;
    std::string m_failedKind;
    std::map<std::string, int> m_countByKind;
    std::map<std::string, KindFault> m_failByKind;
    struct Hook {
        int n = 0;
        std::function<void()> action;
    };
    std::map<std::string, Hook> m_before;
    Hook m_beforeStep;
};

}  // namespace plitvane::test
