#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plitvane {

/// Decodes one UTF-8 sequence at the start of [p, end). Returns its length in bytes and stores
/// the code point, or returns 0 when the bytes there are no well-formed UTF-8 (overlong forms,
/// surrogates and values past U+10FFFF included).
std::size_t decodeUtf8(const unsigned char* p, const unsigned char* end, char32_t* codePoint);

/// True when the whole text is well-formed UTF-8.
bool isValidUtf8(std::string_view text);

/// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t codePoint);

/// What becomes of a UTF-16 unit that is half a surrogate pair: its own three bytes (WTF-8, as
/// a Windows name may hold such a unit), or U+FFFD.
enum class LoneSurrogates { Keep, Replace };

/// Appends UTF-16 text as UTF-8, each surrogate pair as its one code point.
void appendUtf16AsUtf8(std::string& out, std::u16string_view text, LoneSurrogates lone);

}  // namespace plitvane
