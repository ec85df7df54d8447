#pragma once

#include <string>
#include <string_view>

namespace plitvane {

/// For well-formed UTF-8 text: when the text is not in Unicode composed form (NFC), writes the
/// composed form to `composed` and returns true; returns false, leaving `composed` alone, when
/// the text is composed already.
bool composeUtf8IfNeeded(std::string_view text, std::string& composed);

}  // namespace plitvane
