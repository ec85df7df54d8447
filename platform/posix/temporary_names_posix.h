#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <system_error>

#include "core/plan/temporary_name.h"
#include "platform/posix/posix_calls.h"

namespace plitvane {

/// The hidden names under which this process keeps files that are not ready to be seen
/// (".plitvane-PID-N.tmp"): no file list shows them, and the process id tells a later run
/// whether their maker is gone.
class TemporaryNames {
  public:
    explicit TemporaryNames(PosixCalls& calls) : m_calls(calls) {}

    /// A name that this process has not given before.
    std::string next();

    /// Tries `attempt` (giving an error code) with fresh names while the name it got was
    /// taken; `name` is the last one tried.
    template <typename Attempt>
    std::error_code withFreeName(std::string& name, Attempt attempt) {
        return plitvane::withFreeName([&] { return name = next(); }, attempt);
    }

  private:
    PosixCalls& m_calls;
    unsigned m_count = 0;
};

}  // namespace plitvane
