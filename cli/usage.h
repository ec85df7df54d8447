#pragma once

#include <cstdio>

namespace plitvane::cli {

/// Prints the command-line usage.
void printUsage(std::FILE* out);

/// Prints "plitvane-cli VERSION".
void printVersion(std::FILE* out);

/// Prints "plitvane-cli: MESSAGE" and where help is to stderr; returns the exit code for bad
/// usage.
int usageError(const char* message, const char* detail = nullptr);

inline constexpr int kExitUsage = 2;

}  // namespace plitvane::cli
