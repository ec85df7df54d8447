#pragma once

#include <string_view>
#include <system_error>

namespace plitvane::cli {

/// Exit status: some file (or step) failed, or output could not be written.
inline constexpr int kExitFailures = 1;

/// `text` and a line end on standard output.
void printLine(std::string_view text);

/// `text` and a line end on standard error.
void printErrorLine(std::string_view text);

/// "plitvane-cli: WHERE: WHY" on standard error, WHERE (a folder's path, an id) escaped as the
/// dry run escapes names.
void printError(std::string_view where, std::error_code why);

}  // namespace plitvane::cli
