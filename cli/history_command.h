#pragma once

#include <span>
#include <string_view>

namespace plitvane::cli {

/// `plitvane-cli history`: the kept runs, newest first, a line each. Returns the exit code.
int runHistoryCommand(std::span<const std::string_view> args);

}  // namespace plitvane::cli
