#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace plitvane {

/// The hidden name ".plitvane-PID-N.tmp" under which process `pid` keeps its `count`th file that
/// is not ready to be seen: the process id tells a later run whether its maker is gone.
std::string temporaryName(std::uint64_t pid, unsigned count);

/// The process that made the temporary name `name`, or 0 where it is no such name.
std::uint64_t temporaryNameOwner(std::string_view name);

/// Tries `attempt` (giving an error code) with a fresh name from `next` each time while the name
/// it tried was taken (file_exists), a hundred times at most.
template <typename Next, typename Attempt>
std::error_code withFreeName(Next next, Attempt attempt) {
    constexpr int kAttempts = 100;
    std::error_code error = make_error_code(std::errc::file_exists);
    for (int tried = 0; tried < kAttempts && error == std::errc::file_exists; ++tried) {
        error = attempt(next());
    }
    return error;
}

}  // namespace plitvane
