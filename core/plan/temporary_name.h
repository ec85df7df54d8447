#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plitvane {

/// The hidden name ".plitvane-PID-N.tmp" under which process `pid` keeps its `count`th file that
/// is not ready to be seen: the process id tells a later run whether its maker is gone.
std::string temporaryName(std::uint64_t pid, unsigned count);

/// The process that made the temporary name `name`, or 0 where it is no such name.
std::uint64_t temporaryNameOwner(std::string_view name);

}  // namespace plitvane
