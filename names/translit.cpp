#include "names/translit.h"

#include <cstring>
#include <memory>

#include "names/common_characters.h"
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

// The common case, ASCII and the Cyrillic block; nullptr at the first other byte sequence,
// where the caller reads the whole text by the general path.
char* translitCommonUtf8(std::string_view text, char* out) {
    PieceWriter writer(out);
    const bool common = forEachCommonCharacter(
        text, [&writer](unsigned index) { writer.put(kCommonPieces[index]); });
    return common ? writer.end() : nullptr;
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
            writer.put(kCommonPieces[common_characters::cyrillicIndex(p[0], p[1])]);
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
