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

}  // namespace plitvane
