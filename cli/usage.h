#pragma once

#include <cstdio>
#include <string_view>

namespace plitvane::cli {

/// Prints the command-line usage.
void printUsage(std::FILE* out);

/// Prints "plitvane-cli VERSION".
void printVersion(std::FILE* out);

/// Prints "plitvane-cli: MESSAGE" (in the command line's language) and where help is to stderr;
/// returns the exit code for bad usage.
int usageError(std::string_view message);

inline constexpr int kExitUsage = 2;

}  // namespace plitvane::cli
