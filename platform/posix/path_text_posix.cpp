#include "platform/path_text.h"

#include "names/name_text.h"
#include "names/utf8.h"

namespace plitvane {

std::string pathFromUtf16(std::u16string_view text) {
    std::string path;
    path.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            unit = 0xFFFD;  // no file name on POSIX holds half a pair
        }
        appendUtf8(path, unit);
    }
    return path;
}

std::u16string utf16FromPath(std::string_view path) {
    return nameToUtf16(path);
}

}  // namespace plitvane
