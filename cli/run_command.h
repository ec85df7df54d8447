#pragma once

#include <span>
#include <string_view>

namespace plitvane::cli {

/// `plitvane-cli run ...`: one batch run over a folder's listing. Returns the exit code.
int runRunCommand(std::span<const std::string_view> args);

}  // namespace plitvane::cli
