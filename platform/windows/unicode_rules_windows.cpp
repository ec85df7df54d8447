// The name rules' Unicode rules from Windows' own NLS functions (there is no ICU here).
#include <windows.h>

#include <array>
#include <string>

#include "names/unicode_rules.h"
#include "platform/windows/wtf8.h"

namespace plitvane {

namespace {

// Each character of the Basic Multilingual Plane in the upper case of the invariant locale:
// how NTFS and FAT match names without regard to case. Made once, in one call.
class UpperCaseTable {
  public:
    UpperCaseTable() {
        std::wstring all(0x10000, L'\0');
        for (std::size_t c = 0; c < all.size(); ++c) {
            const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
            all[c] = static_cast<wchar_t>(surrogate || c == 0 ? L' ' : c);
        }
        m_upper.fill(0);
        if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, all.data(),
                          static_cast<int>(all.size()), reinterpret_cast<wchar_t*>(m_upper.data()),
                          static_cast<int>(m_upper.size()), nullptr, nullptr, 0) == 0) {
            m_upper.fill(0);
        }
        for (std::size_t c = 0; c < m_upper.size(); ++c) {
            const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
            if (m_upper[c] == 0 || surrogate) {
                m_upper[c] = static_cast<char16_t>(c);
            }
        }
    }

    char32_t operator()(char32_t c) const { return c < 0x10000 ? m_upper[c] : c; }

  private:
    std::array<char16_t, 0x10000> m_upper;
};

// A quick look that settles most names without asking the system: text of Latin letters (below
// U+0300, where combining marks begin) and of the Cyrillic letters (U+0400 to U+04FF, but for
// the combining marks U+0483 to U+0489) holds nothing that composition could change.
bool composedAtAGlance(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            continue;
        }
        if (i + 1 >= text.size()) {
            return false;
        }
        const auto next = static_cast<unsigned char>(text[i + 1]);
        const bool latin = lead >= 0xC2 && lead <= 0xCB;
        const bool cyrillic =
            lead >= 0xD0 && lead <= 0xD3 && !(lead == 0xD2 && next >= 0x83 && next <= 0x89);
        if (!latin && !cyrillic) {
            return false;
        }
        ++i;
    }
    return true;
}

}  // namespace

bool composeUtf8IfNeeded(std::string_view text, std::string& composed) {
    if (composedAtAGlance(text)) {
        return false;
    }
    const std::wstring wide = wideFromWtf8(text);
    if (wide.empty() ||
        IsNormalizedString(NormalizationC, wide.data(), static_cast<int>(wide.size())) != FALSE) {
        return false;
    }
    int room =
        NormalizeString(NormalizationC, wide.data(), static_cast<int>(wide.size()), nullptr, 0);
    for (int attempt = 0; attempt < 4 && room > 0; ++attempt) {
        std::wstring result(static_cast<std::size_t>(room), L'\0');
        const int length = NormalizeString(NormalizationC, wide.data(),
                                           static_cast<int>(wide.size()), result.data(), room);
        if (length > 0) {
            result.resize(static_cast<std::size_t>(length));
            composed = wtf8FromWide(result);
            return true;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
            return false;
        }
        room = -length;  // the documented estimate of the room needed
    }
    return false;
}

char32_t foldCase(char32_t c) {
    static const UpperCaseTable upper;
    return upper(c);
}

}  // namespace plitvane
