#pragma once

#include <string>
#include <string_view>

namespace plitvane {

/// Turns text into a lower-case Latin slug made only of "a"-"z", "0"-"9" and "-": Russian
/// letters by the transliteration table, Latin letters made small, digits kept, and every other
/// character a separator, each run of separators giving one "-" (none at the start).
///
/// The text is a file name's bytes. Well-formed UTF-8 is read character by character, after
/// composing decomposed letters (й as и plus a combining breve); anything else is read byte by
/// byte as Windows-1251. The result is never longer than three bytes per input character.
std::string Translit(std::string_view text);

}  // namespace plitvane
