#pragma once

// An independent reference for code-page conversions in tests: glibc's iconv, and on Windows
// the system's own code pages.

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <stdexcept>
#include <string>

namespace plitvane::test {

#ifdef _WIN32
namespace detail {

inline unsigned codePageOf(const char* name) {
    return std::string(name) == "CP1251" ? 1251u : CP_UTF8;
}

}  // namespace detail

/// Converts text between UTF-8 and CP1251 by the system's code pages; throws when it cannot.
inline std::string iconvConvert(const std::string& text, const char* from, const char* to) {
    if (text.empty()) {
        return text;
    }
    const unsigned fromPage = detail::codePageOf(from);
    const int units = MultiByteToWideChar(fromPage, MB_ERR_INVALID_CHARS, text.data(),
                                          static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    if (units == 0 || MultiByteToWideChar(fromPage, MB_ERR_INVALID_CHARS, text.data(),
                                          static_cast<int>(text.size()), wide.data(), units) == 0) {
        throw std::runtime_error("could not convert");
    }
    const unsigned toPage = detail::codePageOf(to);
    BOOL lost = FALSE;
    BOOL* lostFlag = toPage == CP_UTF8 ? nullptr : &lost;
    const int bytes =
        WideCharToMultiByte(toPage, 0, wide.data(), units, nullptr, 0, nullptr, lostFlag);
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(toPage, 0, wide.data(), units, out.data(), bytes, nullptr, lostFlag);
    if (bytes == 0 || lost) {
        throw std::runtime_error("could not convert");
    }
    return out;
}
#else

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
#endif

/// The Windows-1251 bytes of a UTF-8 text: how an old Cyrillic system wrote the name.
inline std::string cp1251(const std::string& utf8) {
    return iconvConvert(utf8, "UTF-8", "CP1251");
}

}  // namespace plitvane::test
