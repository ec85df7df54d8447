#include "platform/path_text.h"

#include "platform/windows/wtf8.h"

namespace plitvane {

// wchar_t is UTF-16 on Windows: the two strings hold the same units.
std::string pathFromUtf16(std::u16string_view text) {
    return wtf8FromWide({reinterpret_cast<const wchar_t*>(text.data()), text.size()});
}

std::u16string utf16FromPath(std::string_view path) {
    const std::wstring wide = wideFromWtf8(path);
    return {reinterpret_cast<const char16_t*>(wide.data()), wide.size()};
}

}  // namespace plitvane
