#pragma once

#include <string_view>

namespace plitvane {

// The characters that most file names are made of: ASCII and the two-byte sequences of the
// Cyrillic block (U+0400 to U+047F), which hold the Russian alphabet and are composed by
// construction. Each has an index into a table of 256: ASCII at 0 to 127, U+0400 to U+047F
// above. Both transliterations of a slug read names through it.

namespace common_characters {

// `condition` (0 or 1) ? a : b, without a branch.
inline unsigned select(unsigned condition, unsigned a, unsigned b) {
    return b ^ ((a ^ b) & (0u - condition));
}

inline bool isCyrillicPair(unsigned lead, unsigned next) {
    return ((lead & 0xFEu) == 0xD0u) & ((next & 0xC0u) == 0x80u);
}

inline unsigned cyrillicIndex(unsigned lead, unsigned next) {
    return 128u | (lead & 1u) << 6 | (next & 0x3Fu);
}

}  // namespace common_characters

/// Calls `take(index)` for each character of `text` in turn; false at the first byte sequence
/// outside the common ones (the characters before it were taken). Words switch between
/// one-byte and two-byte characters often, so a step is taken without a branch on the script;
/// and the bytes of the next step are read before this step's length is known and picked
/// afterwards, so that no load waits for the one before.
template <typename Take>
inline bool forEachCommonCharacter(std::string_view text, Take&& take) {
    using namespace common_characters;
    auto p = reinterpret_cast<const unsigned char*>(text.data());
    const auto end = p + text.size();
    if (end - p >= 4) {
        // The two bytes at p, lead byte in the low half: little-endian byte order is not
        // assumed, the bytes are put together by hand.
        auto pairAt = [](const unsigned char* at) {
            return unsigned{at[0]} | unsigned{at[1]} << 8;
        };
        unsigned pair = pairAt(p);
        for (; p + 3 < end;) {
            const unsigned afterOne = pairAt(p + 1);
            const unsigned afterTwo = pairAt(p + 2);
            const unsigned first = pair & 0xFFu;
            const unsigned twoBytes = first >> 7;
            // Lead byte 0xD0 or 0xD1 in the low half, a continuation byte in the high half.
            const unsigned cyrillic = (pair & 0xC0FEu) == 0x80D0u;
            if (twoBytes & ~cyrillic) [[unlikely]] {
                return false;
            }
            const unsigned letterIndex = 128u | (pair & 1u) << 6 | (pair >> 8 & 0x3Fu);
            take(select(twoBytes, letterIndex, first));
            p += 1 + twoBytes;
            pair = select(twoBytes, afterTwo, afterOne);
        }
    }
    // The last few bytes, one character at a time.
    while (p < end) {
        if (*p < 0x80) {
            take(unsigned{*p});
            ++p;
        } else if (p + 1 < end && isCyrillicPair(p[0], p[1])) {
            take(cyrillicIndex(p[0], p[1]));
            p += 2;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace plitvane
