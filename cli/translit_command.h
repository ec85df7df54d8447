#pragma once

#include <span>
#include <string_view>

namespace plitvane::cli {

/// `plitvane-cli translit [TEXT...]`: one transliterated line per argument, or per line of
/// standard input when there is none. Returns the exit code.
int runTranslitCommand(std::span<const std::string_view> args);

}  // namespace plitvane::cli
