#pragma once

#include <span>
#include <string_view>

namespace plitvane::cli {

/// `plitvane-cli translit [--scheme NAME] [--style slug|name] [TEXT...]`: one transliterated
/// line per argument, or per line of standard input when there is none. Returns the exit code.
int runTranslitCommand(std::span<const std::string_view> args);

/// `plitvane-cli schemes`: a line per transliteration scheme, KEY TAB TITLE TAB an example and
/// what the scheme makes of it (in the name style). Returns the exit code.
int runSchemesCommand(std::span<const std::string_view> args);

}  // namespace plitvane::cli
