#pragma once

#include <chrono>
#include <thread>

#include "platform/posix/posix_calls.h"

namespace plitvane::test {

/// File calls that take their time, so that a run or an undo lasts long enough to be stopped.
class SlowCalls : public PosixCalls {
  public:
    int renameAt2(int fromDir, const char* from, int toDir, const char* to,
                  unsigned flags) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        return PosixCalls::renameAt2(fromDir, from, toDir, to, flags);
    }
};

/// The system's calls, each look at a file by name slow: an undo that takes its time to plan.
class SlowLookingCalls : public PosixCalls {
  public:
    int statAt(int dirFd, const char* name, struct stat* st, int flags) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        return PosixCalls::statAt(dirFd, name, st, flags);
    }
};

}  // namespace plitvane::test
