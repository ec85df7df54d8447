#pragma once

// An independent reference for code-page conversions in tests: glibc's iconv.

#include <iconv.h>

#include <stdexcept>
#include <string>

namespace plitvane::test {

/// Converts text between two iconv encodings; throws when iconv cannot convert it.
inline std::string iconvConvert(const std::string& text, const char* from, const char* to) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error("iconv_open failed");
    }
    std::string in = text;
    std::string out(text.size() * 4 + 8, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    size_t inLeft = in.size();
    size_t outLeft = out.size();
    const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (result == static_cast<size_t>(-1)) {
        throw std::runtime_error("iconv could not convert");
    }
    out.resize(out.size() - outLeft);
    return out;
}

/// The Windows-1251 bytes of a UTF-8 text: how an old Cyrillic system wrote the name.
inline std::string cp1251(const std::string& utf8) {
    return iconvConvert(utf8, "UTF-8", "CP1251");
}

}  // namespace plitvane::test
