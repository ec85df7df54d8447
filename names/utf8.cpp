#include "names/utf8.h"

namespace plitvane {

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

std::size_t decodeUtf8(const unsigned char* p, const unsigned char* end, char32_t* codePoint) {
    const std::ptrdiff_t available = end - p;
    if (available <= 0) {
        return 0;
    }
    const unsigned char lead = p[0];
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    }
    std::size_t length;
    char32_t value;
    char32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (available < static_cast<std::ptrdiff_t>(length)) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!isContinuation(p[i])) {
            return 0;
        }
        value = (value << 6) | (p[i] & 0x3F);
    }
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    if (value < minimum || surrogate || value > 0x10FFFF) {
        return 0;
    }
    *codePoint = value;
    return length;
}

bool isValidUtf8(std::string_view text) {
    auto p = reinterpret_cast<const unsigned char*>(text.data());
    const auto end = p + text.size();
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        // Two bytes (Cyrillic among them) need no decoding: a lead of C2 to DF and a
        // continuation are always a character, never too short for it.
        if (*p >= 0xC2 && *p <= 0xDF && end - p >= 2 && isContinuation(p[1])) {
            p += 2;
            continue;
        }
        char32_t ignored;
        const std::size_t length = decodeUtf8(p, end, &ignored);
        if (length == 0) {
            return false;
        }
        p += length;
    }
    return true;
}

void appendUtf16AsUtf8(std::string& out, std::u16string_view text, LoneSurrogates lone) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[++i] - 0xDC00));
        } else if (unit >= 0xD800 && unit <= 0xDFFF && lone == LoneSurrogates::Replace) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, unit);
        }
    }
}

// Encoded in place and appended at once: one call on the string a character, not one a byte.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    const auto byte = [](char32_t value) { return static_cast<char>(value); };
    char bytes[4];
    std::size_t size = 0;
    if (c < 0x800) {
        bytes[0] = byte(0xC0 | (c >> 6));
        size = 2;
    } else if (c < 0x10000) {
        bytes[0] = byte(0xE0 | (c >> 12));
        bytes[1] = byte(0x80 | ((c >> 6) & 0x3F));
        size = 3;
    } else {
        bytes[0] = byte(0xF0 | (c >> 18));
        bytes[1] = byte(0x80 | ((c >> 12) & 0x3F));
        bytes[2] = byte(0x80 | ((c >> 6) & 0x3F));
        size = 4;
    }
    bytes[size - 1] = byte(0x80 | (c & 0x3F));
    out.append(bytes, size);
}

}  // namespace plitvane
