#pragma once

#include <string>
#include <string_view>

namespace plitvane {

// The Unicode rules that the name rules rest on. Each system brings its own implementation
// (ICU on POSIX), chosen where the build chooses the platform.

/// For well-formed UTF-8 text: when the text is not in Unicode composed form (NFC), writes the
/// composed form to `composed` and returns true; returns false, leaving `composed` alone, when
/// the text is composed already.
bool composeUtf8IfNeeded(std::string_view text, std::string& composed);

/// The character with its letter case folded away (Unicode simple case folding).
char32_t foldCase(char32_t c);

}  // namespace plitvane
