#pragma once

#include <span>
#include <string_view>

namespace plitvane::cli {

/// `plitvane-cli undo [--dry-run] [--yes] [ID]`: reverses a run. Returns the exit code.
int runUndoCommand(std::span<const std::string_view> args);

}  // namespace plitvane::cli
