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

}  // namespace plitvane::test
