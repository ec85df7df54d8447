#include "names/translit.h"

#include <cstring>
#include <memory>

#include "names/translit_table.h"
#include "names/unicode_rules.h"
#include "names/utf8.h"

namespace plitvane {

namespace {

using translit_table::kCommonPieces;
using translit_table::kCp1251Pieces;
using translit_table::kSeparator;
using translit_table::Piece;

// Appends pieces by the hyphen rule, without branching on the piece's kind; the only value
// carried from piece to piece is the output position. The buffer must leave three bytes of
// slack past the longest result: a piece is copied as four bytes.
class PieceWriter {
  public:
    explicit PieceWriter(char* out) : m_out(out) {}

    void put(const Piece& piece) {
        std::memcpy(m_out, piece.text, sizeof piece.text);
        m_out += piece.advance[m_previousSeparator];
        m_previousSeparator = piece.separator;
    }

    char* end() const { return m_out; }

  private:
    char* m_out;
    bool m_previousSeparator = true;  // the piece before the first character counts as "-"
};

// `condition` (0 or 1) ? a : b, without a branch.
unsigned select(unsigned condition, unsigned a, unsigned b) {
    return b ^ ((a ^ b) & (0u - condition));
}

bool isCyrillicPair(unsigned lead, unsigned next) {
    return ((lead & 0xFEu) == 0xD0u) & ((next & 0xC0u) == 0x80u);
}

// Where the common table holds the piece of a character U+0400 to U+047F.
unsigned cyrillicIndex(unsigned lead, unsigned next) {
    return 128u | (lead & 1u) << 6 | (next & 0x3Fu);
}

// The common case: ASCII and the two-byte sequences of the Cyrillic block, which hold the
// Russian alphabet and are composed by construction. Words switch between one-byte and
// two-byte characters often, so a step is taken without a branch on the script; and the bytes
// of the next step are read before this step's length is known and picked afterwards, so that
// no load waits for the one before. Returns nullptr at the first other byte sequence; the
// caller then reads the whole text by the general path.
char* translitCommonUtf8(std::string_view text, char* out) {
    PieceWriter writer(out);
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
                return nullptr;
            }
            const unsigned letterIndex = 128u | (pair & 1u) << 6 | (pair >> 8 & 0x3Fu);
            writer.put(kCommonPieces[select(twoBytes, letterIndex, first)]);
            p += 1 + twoBytes;
            pair = select(twoBytes, afterTwo, afterOne);
        }
    }
    // The last few bytes, one character at a time.
    while (p < end) {
        if (*p < 0x80) {
            writer.put(kCommonPieces[*p]);
            ++p;
        } else if (p + 1 < end && isCyrillicPair(p[0], p[1])) {
            writer.put(kCommonPieces[cyrillicIndex(p[0], p[1])]);
            p += 2;
        } else {
            return nullptr;
        }
    }
    return writer.end();
}

// Any well-formed UTF-8: every character outside ASCII and the Russian alphabet is a
// separator.
char* translitUtf8(std::string_view text, char* out) {
    PieceWriter writer(out);
    auto p = reinterpret_cast<const unsigned char*>(text.data());
    const auto end = p + text.size();
    while (p < end) {
        if (*p < 0x80) {
            writer.put(kCommonPieces[*p]);
            ++p;
        } else if (*p == 0xD0 || *p == 0xD1) {
            writer.put(kCommonPieces[cyrillicIndex(p[0], p[1])]);
            p += 2;
        } else {
            char32_t ignored;
            p += decodeUtf8(p, end, &ignored);
            writer.put(kSeparator);
        }
    }
    return writer.end();
}

char* translitCp1251(std::string_view text, char* out) {
    PieceWriter writer(out);
    for (const char byte : text) {
        writer.put(kCp1251Pieces[static_cast<unsigned char>(byte)]);
    }
    return writer.end();
}

// Runs a translation into a buffer large enough for any result (three bytes per input byte
// and the slack of PieceWriter), on the stack for the names that file systems hold and on the
// heap beyond that. A translation may refuse (nullptr); then the fallback runs instead.
template <typename Translate, typename Fallback>
std::string translateInto(std::string_view text, Translate translate, Fallback fallback) {
    constexpr std::size_t kStackInput = 256;
    constexpr std::size_t kSlack = 3;
    if (text.size() <= kStackInput) {
        char buffer[kStackInput * 3 + kSlack];
        if (char* end = translate(text, buffer)) {
            return std::string(buffer, end);
        }
        return fallback(text);
    }
    const auto buffer = std::make_unique_for_overwrite<char[]>(text.size() * 3 + kSlack);
    if (char* end = translate(text, buffer.get())) {
        return std::string(buffer.get(), end);
    }
    return fallback(text);
}

template <typename Translate>
std::string translateInto(std::string_view text, Translate translate) {
    return translateInto(text, translate, [](std::string_view) { return std::string(); });
}

std::string translitGeneral(std::string_view text) {
    if (!isValidUtf8(text)) {
        return translateInto(text, translitCp1251);
    }
    std::string composed;
    if (composeUtf8IfNeeded(text, composed)) {
        return translateInto(composed, translitUtf8);
    }
    return translateInto(text, translitUtf8);
}

}  // namespace

std::string Translit(std::string_view text) {
    return translateInto(text, translitCommonUtf8, translitGeneral);
}

}  // namespace plitvane
