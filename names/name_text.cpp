#include "names/name_text.h"

namespace plitvane {

std::u16string nameToUtf16(std::string_view name) {
    std::u16string text;
    nameToUtf16(name, text);
    return text;
}

void nameToUtf16(std::string_view name, std::u16string& text) {
    text.clear();
    forEachNameCharacter(name, [&text](char32_t c) {
        if (c < 0x10000) {
            text += static_cast<char16_t>(c);
        } else {
            c -= 0x10000;
            text += static_cast<char16_t>(0xD800 + (c >> 10));
            text += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        }
    });
}

std::string nameToDisplayUtf8(std::string_view name) {
    if (isValidUtf8(name)) {
        return std::string(name);
    }
    std::string text;
    text.reserve(name.size() * 2);
    forEachNameCharacter(name, [&text](char32_t c) { appendUtf8(text, c); });
    return text;
}

}  // namespace plitvane
