// One engine for every scheme: a scheme's data (translit_schemes.cpp) is compiled once into
// tables by character, and a name is read character by character against them.

#include "names/translit_scheme.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "names/name_text.h"
#include "names/translit.h"
#include "names/translit_scheme_data.h"
#include "names/translit_slug_automaton.h"
#include "names/unicode_rules.h"
#include "names/utf8.h"

namespace plitvane {

namespace {

using translit_scheme::Letter;
using translit_scheme::Scheme;
using translit_scheme::slugOf;

// The Latin letters with marks that schemes write, small and capital, and the plain letter a
// slug keeps of them.
struct MarkedLetter {
    char32_t small;
    char32_t capital;
    char plain;
};

constexpr MarkedLetter kMarkedLetters[] = {
    {U'\u00EB', U'\u00CB', 'e'}, {U'\u00E8', U'\u00C8', 'e'}, {U'\u017E', U'\u017D', 'z'},
    {U'\u010D', U'\u010C', 'c'}, {U'\u0161', U'\u0160', 's'}, {U'\u016D', U'\u016C', 'u'},
};

const MarkedLetter* markedLetter(char32_t c) {
    for (const MarkedLetter& letter : kMarkedLetters) {
        if (letter.small == c) {
            return &letter;
        }
    }
    return nullptr;
}

bool isAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

bool isAsciiDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// A piece of output in a few bytes of its own, so that writing it allocates nothing.
struct Piece {
    char text[11] = {};
    std::uint8_t size = 0;

    static Piece of(std::string_view bytes) {
        Piece piece;
        piece.size = static_cast<std::uint8_t>(std::min(bytes.size(), sizeof piece.text));
        std::copy_n(bytes.data(), piece.size, piece.text);
        return piece;
    }
    std::string_view view() const { return {text, size}; }
};

// The piece in capitals: all of it, or its first letter only.
std::string capitalised(std::string_view piece, bool whole) {
    std::string out;
    bool first = true;
    forEachNameCharacter(piece, [&](char32_t c) {
        if (first || whole) {
            if (c >= U'a' && c <= U'z') {
                c -= 32;
            } else if (const MarkedLetter* marked = markedLetter(c)) {
                c = marked->capital;
            }
        }
        first = false;
        appendUtf8(out, c);
    });
    return out;
}

// A piece in each form it is written in.
struct Written {
    Piece small;
    Piece title;  // its first letter a capital
    Piece upper;
    Piece slug;
};

Written written(const char* piece) {
    return {Piece::of(piece), Piece::of(capitalised(piece, false)),
            Piece::of(capitalised(piece, true)), Piece::of(slugOf(piece))};
}

enum Context : std::size_t { Inside, AtWordStart, AfterVowel };

struct CompiledLetter {
    bool known = false;
    bool plain = false;  // one piece wherever it stands: no context, no sequence
    bool capital = false;
    bool vowel = false;
    bool startsSequence = false;
    char32_t small = 0;
    std::array<Written, 3> pieces;  // by Context
    std::u32string_view before;
    Written beforePiece;
};

struct CompiledSequence {
    std::u32string_view letters;
    Written piece;
};

class CompiledScheme {
  public:
    explicit CompiledScheme(const Scheme& scheme) {
        for (const Letter& letter : scheme.letters) {
            add(letter, letter.small, false, scheme);
            if (letter.capital != letter.small) {
                add(letter, letter.capital, true, scheme);
            }
        }
        for (const translit_scheme::Sequence& sequence : scheme.sequences) {
            m_sequences.push_back({sequence.letters, written(sequence.piece)});
            for (CompiledLetter& letter : m_block) {
                if (letter.known && letter.small == sequence.letters.front()) {
                    letter.startsSequence = true;
                    letter.plain = false;
                }
            }
        }
    }

    const CompiledLetter* find(char32_t c) const {
        const CompiledLetter* letter = nullptr;
        if (c < m_ascii.size()) {
            letter = &m_ascii[c];
        } else if (c >= kBlockStart && c < kBlockStart + m_block.size()) {
            letter = &m_block[c - kBlockStart];
        } else {
            for (const auto& [character, other] : m_others) {
                if (character == c) {
                    return &other;
                }
            }
            return nullptr;
        }
        return letter->known ? letter : nullptr;
    }

    const std::vector<CompiledSequence>& sequences() const { return m_sequences; }

  private:
    static constexpr char32_t kBlockStart = 0x0400;  // the Cyrillic block, U+0400 to U+04FF

    CompiledLetter& slot(char32_t c) {
        if (c < m_ascii.size()) {
            return m_ascii[c];
        }
        if (c >= kBlockStart && c < kBlockStart + m_block.size()) {
            return m_block[c - kBlockStart];
        }
        return m_others.emplace_back(c, CompiledLetter{}).second;
    }

    void add(const Letter& letter, char32_t c, bool capital, const Scheme& scheme) {
        CompiledLetter& compiled = slot(c);
        compiled.known = true;
        compiled.capital = capital;
        compiled.small = letter.small;
        compiled.vowel = scheme.vowels.find(letter.small) != std::u32string_view::npos;
        compiled.pieces[Inside] = written(letter.piece);
        compiled.pieces[AtWordStart] =
            written(letter.atWordStart != nullptr ? letter.atWordStart : letter.piece);
        compiled.pieces[AfterVowel] =
            written(letter.afterVowel != nullptr ? letter.afterVowel : letter.piece);
        if (letter.before != nullptr) {
            compiled.before = letter.before;
            compiled.beforePiece = written(letter.beforePiece);
        }
        compiled.plain =
            letter.before == nullptr &&
            (letter.atWordStart == nullptr ||
             std::string_view(letter.atWordStart) == letter.piece) &&
            (letter.afterVowel == nullptr || std::string_view(letter.afterVowel) == letter.piece);
    }

    std::array<CompiledLetter, 0x80> m_ascii{};  // apostrophes, where a scheme has them
    std::array<CompiledLetter, 0x100> m_block{};
    std::vector<std::pair<char32_t, CompiledLetter>> m_others;
    std::vector<CompiledSequence> m_sequences;
};

const CompiledScheme& compiledScheme(SchemeId id) {
    static const std::array<CompiledScheme, 7> all = [] {
        return std::array<CompiledScheme, 7>{
            CompiledScheme(translit_scheme::schemeData(SchemeId::Default)),
            CompiledScheme(translit_scheme::schemeData(SchemeId::Icao)),
            CompiledScheme(translit_scheme::schemeData(SchemeId::Gost779B)),
            CompiledScheme(translit_scheme::schemeData(SchemeId::BgnPcgn)),
            CompiledScheme(translit_scheme::schemeData(SchemeId::Scientific)),
            CompiledScheme(translit_scheme::schemeData(SchemeId::Ukrainian)),
            CompiledScheme(translit_scheme::schemeData(SchemeId::Belarusian))};
    }();
    return all[static_cast<std::size_t>(id)];
}

// A character of the name and the scheme's letter it is, if any: looked up once.
struct Character {
    char32_t c;
    const CompiledLetter* letter;
};

// Where the character before a letter leaves it: at the start of a word, after a vowel (or a
// sign, as the scheme counts them), or after a consonant.
enum class Before { WordStart, Vowel, Consonant };

// Writes pieces in one style. The slug keeps the hyphen rule of Translit: a separator writes
// "-" only after a piece that was none, and an empty piece ends a run of separators.
//
// It writes into a buffer of kMaxBytesPerCharacter bytes a character and sizeof(Piece) of slack,
// as a piece is copied whole.
class StyledWriter {
  public:
    static constexpr std::size_t kMaxBytesPerCharacter = sizeof(Piece::text);
    static constexpr std::size_t kSlack = sizeof(Piece);

    StyledWriter(TranslitStyle style, char* out) : m_style(style), m_begin(out), m_out(out) {}

    // A capital letter's piece is written with its first letter or all of it in capitals.
    enum class Case { Small, Title, Upper };

    void piece(const Written& piece, Case letterCase) {
        const Piece& chosen = m_style == TranslitStyle::Slug ? piece.slug
                              : letterCase == Case::Small    ? piece.small
                              : letterCase == Case::Title    ? piece.title
                                                             : piece.upper;
        std::memcpy(m_out, chosen.text, sizeof chosen.text);
        m_out += chosen.size;
        m_afterSeparator = false;
    }

    void latinOrDigit(char32_t c) {
        if (m_style == TranslitStyle::Slug && c >= U'A' && c <= U'Z') {
            c += 32;
        }
        *m_out++ = static_cast<char>(c);
        m_afterSeparator = false;
    }

    // A character the scheme does not cover: as it is in a name, a separator in a slug.
    void other(char32_t c) {
        if (m_style == TranslitStyle::Name) {
            std::string bytes;
            appendUtf8(bytes, c);
            std::memcpy(m_out, bytes.data(), bytes.size());
            m_out += bytes.size();
        } else if (!m_afterSeparator) {
            *m_out++ = '-';
        }
        m_afterSeparator = true;
    }

    std::string take() const { return std::string(m_begin, m_out); }

  private:
    TranslitStyle m_style;
    char* m_begin;
    char* m_out;
    bool m_afterSeparator = true;  // the piece before the first character counts as "-"
};

class SchemeReader {
  public:
    // `out` holds StyledWriter's bytes for each character of `text`.
    SchemeReader(const CompiledScheme& scheme, std::span<const Character> text, TranslitStyle style,
                 char* out)
        : m_scheme(scheme),
          m_text(text),
          m_writer(style, out),
          m_slug(style == TranslitStyle::Slug) {}

    std::string read() {
        for (std::size_t i = 0; i < m_text.size();) {
            i = step(i);
        }
        return m_writer.take();
    }

  private:
    const CompiledLetter* letterAt(std::size_t i) const {
        return i < m_text.size() ? m_text[i].letter : nullptr;
    }

    bool isCapitalAt(std::size_t i) const {
        if (i >= m_text.size()) {
            return false;
        }
        const Character& at = m_text[i];
        return at.letter != nullptr ? at.letter->capital : (at.c >= U'A' && at.c <= U'Z');
    }

    bool isLetterAt(std::size_t i) const {
        return i < m_text.size() && (m_text[i].letter != nullptr || isAsciiLetter(m_text[i].c));
    }

    // A capital is written whole in a word of capitals: before another capital, or as the
    // last letter after one.
    StyledWriter::Case caseOf(const CompiledLetter& letter, std::size_t first,
                              std::size_t end) const {
        if (!letter.capital) {
            return StyledWriter::Case::Small;
        }
        const bool whole =
            isCapitalAt(end) || (!isLetterAt(end) && first > 0 && isCapitalAt(first - 1));
        return whole ? StyledWriter::Case::Upper : StyledWriter::Case::Title;
    }

    // The sequence of the scheme that begins at `i`, if any.
    const CompiledSequence* sequenceAt(std::size_t i) const {
        for (const CompiledSequence& sequence : m_scheme.sequences()) {
            if (i + sequence.letters.size() > m_text.size()) {
                continue;
            }
            bool matches = true;
            for (std::size_t k = 0; k < sequence.letters.size() && matches; ++k) {
                const CompiledLetter* letter = letterAt(i + k);
                matches = letter != nullptr && letter->small == sequence.letters[k];
            }
            if (matches) {
                return &sequence;
            }
        }
        return nullptr;
    }

    const Written& pieceOf(const CompiledLetter& letter, std::size_t i) const {
        if (!letter.before.empty()) {
            const CompiledLetter* next = letterAt(i + 1);
            if (next != nullptr && letter.before.find(next->small) != std::u32string_view::npos) {
                return letter.beforePiece;
            }
        }
        switch (m_before) {
            case Before::WordStart:
                return letter.pieces[AtWordStart];
            case Before::Vowel:
                return letter.pieces[AfterVowel];
            case Before::Consonant:
                break;
        }
        return letter.pieces[Inside];
    }

    // Writes what begins at `i`; returns where the next step begins.
    std::size_t step(std::size_t i) {
        const Character& at = m_text[i];
        if (const CompiledLetter* letter = at.letter) {
            // Most letters: one piece, and in a slug, or in small letters, no case to decide.
            if (letter->plain && (m_slug || !letter->capital)) {
                m_writer.piece(letter->pieces[Inside], StyledWriter::Case::Small);
                m_before = letter->vowel ? Before::Vowel : Before::Consonant;
                return i + 1;
            }
            std::size_t end = i + 1;
            const Written* piece = nullptr;
            if (letter->startsSequence) {
                if (const CompiledSequence* sequence = sequenceAt(i)) {
                    piece = &sequence->piece;
                    end = i + sequence->letters.size();
                }
            }
            if (piece == nullptr) {
                piece = &pieceOf(*letter, i);
            }
            m_writer.piece(*piece, caseOf(*letter, i, end));
            m_before = letterAt(end - 1)->vowel ? Before::Vowel : Before::Consonant;
            return end;
        }
        if (isAsciiLetter(at.c) || isAsciiDigit(at.c)) {
            m_writer.latinOrDigit(at.c);
            m_before = isAsciiLetter(at.c) ? Before::Consonant : Before::WordStart;
            return i + 1;
        }
        m_writer.other(at.c);
        // A Cyrillic letter the scheme lacks still stands inside its word.
        m_before = (at.c >= 0x0400 && at.c < 0x0500) ? Before::Consonant : Before::WordStart;
        return i + 1;
    }

    const CompiledScheme& m_scheme;
    std::span<const Character> m_text;
    StyledWriter m_writer;
    bool m_slug;
    Before m_before = Before::WordStart;
};

constexpr std::size_t kNotCommon = static_cast<std::size_t>(-1);

// The characters of a common name (ASCII and the two-byte Cyrillic letters, composed by
// construction) into `out`, which holds a character a byte; their count, or kNotCommon at the
// first other byte.
std::size_t decodeCommon(std::string_view text, const CompiledScheme& scheme, Character* out) {
    auto p = reinterpret_cast<const unsigned char*>(text.data());
    const auto end = p + text.size();
    std::size_t count = 0;
    while (p < end) {
        char32_t c;
        if (*p < 0x80) {
            c = *p++;
        } else if ((p[0] & 0xFEu) == 0xD0u && p + 1 < end && (p[1] & 0xC0u) == 0x80u) {
            c = ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
            p += 2;
        } else {
            return kNotCommon;
        }
        out[count++] = {c, scheme.find(c)};
    }
    return count;
}

// The characters of a name, read as Translit reads them: composed first where it is UTF-8,
// byte by byte as Windows-1251 where it is not.
std::vector<Character> decodeName(std::string_view text, const CompiledScheme& scheme) {
    std::string composed;
    if (isValidUtf8(text) && composeUtf8IfNeeded(text, composed)) {
        text = composed;
    }
    std::vector<Character> characters;
    forEachNameCharacter(text, [&](char32_t c) { characters.push_back({c, scheme.find(c)}); });
    return characters;
}

std::string readWith(const CompiledScheme& scheme, std::span<const Character> characters,
                     TranslitStyle style) {
    constexpr std::size_t kStackCharacters = 256;
    constexpr std::size_t kPerCharacter = StyledWriter::kMaxBytesPerCharacter;
    if (characters.size() <= kStackCharacters) {
        char out[kStackCharacters * kPerCharacter + StyledWriter::kSlack];
        return SchemeReader(scheme, characters, style, out).read();
    }
    std::vector<char> out(characters.size() * kPerCharacter + StyledWriter::kSlack);
    return SchemeReader(scheme, characters, style, out.data()).read();
}

}  // namespace

namespace translit_scheme {

// Primes, apostrophes and backticks go.
std::string slugOf(std::string_view piece) {
    std::string slug;
    forEachNameCharacter(piece, [&](char32_t c) {
        if (isAsciiLetter(c) || isAsciiDigit(c)) {
            slug += static_cast<char>(c >= U'A' && c <= U'Z' ? c + 32 : c);
        } else if (const MarkedLetter* marked = markedLetter(c)) {
            slug += marked->plain;
        }
    });
    return slug;
}

std::string readByRules(std::string_view text, TranslitChoice choice) {
    const CompiledScheme& scheme = compiledScheme(choice.scheme);
    constexpr std::size_t kStackBytes = 256;
    if (text.size() <= kStackBytes) {
        Character characters[kStackBytes];
        if (const std::size_t count = decodeCommon(text, scheme, characters); count != kNotCommon) {
            return readWith(scheme, std::span(characters, count), choice.style);
        }
    }
    return readWith(scheme, decodeName(text, scheme), choice.style);
}

}  // namespace translit_scheme

std::string Translit(std::string_view text, TranslitChoice choice) {
    if (choice == TranslitChoice{}) {
        return Translit(text);
    }
    if (choice.style == TranslitStyle::Slug) {
        if (const auto* automaton = translit_scheme::slugAutomaton(choice.scheme)) {
            if (std::optional<std::string> slug = automaton->slug(text)) {
                return std::move(*slug);
            }
        }
    }
    return translit_scheme::readByRules(text, choice);
}

}  // namespace plitvane
