/*
 * Converts between WTF-8 and Windows' UTF-16 so that lone surrogates, which Windows file names may
 * hold, survive both ways. wideFromWtf8 walks the text with decodeOne, which moves on by at least
 * one byte whatever it meets, so the loop ends on broken input too; what cannot be decoded becomes
 * U+FFFD.
 */
#include "platform/windows/wtf8.h"

#include <cstdint>

#include "names/utf8.h"

namespace plitvane {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Decodes one sequence at `text[at]`, surrogates allowed; advances `at` past it.
char32_t decodeOne(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        least = 0x10000;
    } else {
        ++at;
        return kReplacement;
    }
    // A failure skips only the lead byte, so that what follows is still read: E2 41 gives U+FFFD
    // and then "A".
    if (at + length > text.size()) {
        ++at;
        return kReplacement;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!isContinuation(byte)) {
            ++at;
            return kReplacement;
        }
        value = (value << 6) | (byte & 0x3F);
    }
    // `least` turns away overlong forms: C0 80 decodes to 0, below 0x80, and ends as two U+FFFD.
    if (value < least || value > 0x10FFFF) {
        ++at;
        return kReplacement;
    }
    at += length;
    return value;
}

}  // namespace

std::wstring wideFromWtf8(std::string_view text) {
    std::wstring wide;
    // Enough for any text, as no sequence gives more units than it has bytes.
    wide.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = decodeOne(text, at);
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction, which splits into D83D and DE00.
            wide += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
            wide += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            wide += static_cast<wchar_t>(c);
        }
    }
    return wide;
}

// wchar_t is UTF-16 on Windows: the two views hold the same units.
std::string wtf8FromWide(std::wstring_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    appendUtf16AsUtf8(out, {reinterpret_cast<const char16_t*>(text.data()), text.size()},
                      LoneSurrogates::Keep);
    return out;
}

}  // namespace plitvane
