#include "platform/path_text.h"

#include "names/name_text.h"
#include "names/utf8.h"

namespace plitvane {

// No file name on POSIX holds half a surrogate pair.
std::string pathFromUtf16(std::u16string_view text) {
    std::string path;
    path.reserve(text.size());
    appendUtf16AsUtf8(path, text, LoneSurrogates::Replace);
    return path;
}

std::u16string utf16FromPath(std::string_view path) {
    return nameToUtf16(path);
}

}  // namespace plitvane
