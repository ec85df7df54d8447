// One engine for every scheme: a scheme's data (translit_schemes.cpp) is compiled once into
// tables by character, and a name is read character by character against them.

#include "names/translit_scheme.h"

#include <array>
#include <utility>
#include <vector>

#include "names/name_text.h"
#include "names/translit.h"
#include "names/translit_scheme_data.h"
#include "names/unicode_rules.h"
#include "names/utf8.h"

namespace plitvane {

namespace {

using translit_scheme::Letter;
using translit_scheme::Scheme;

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

// What a slug keeps of a scheme's piece: its letters without their marks, in small letters;
// primes, apostrophes and backticks go.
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

struct Written {
    std::string name;  // in small letters
    std::string slug;
};

Written written(const char* piece) {
    return {piece, slugOf(piece)};
}

enum Context : std::size_t { Inside, AtWordStart, AfterVowel };

struct CompiledLetter {
    bool known = false;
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
            for (CompiledLetter* letter : entries(sequence.letters.front())) {
                letter->startsSequence = true;
            }
        }
    }

    const CompiledLetter* find(char32_t c) const {
        if (c >= kBlockStart && c < kBlockStart + m_block.size()) {
            const CompiledLetter& letter = m_block[c - kBlockStart];
            return letter.known ? &letter : nullptr;
        }
        for (const auto& [character, letter] : m_others) {
            if (character == c) {
                return &letter;
            }
        }
        return nullptr;
    }

    const std::vector<CompiledSequence>& sequences() const { return m_sequences; }

  private:
    static constexpr char32_t kBlockStart = 0x0400;  // the Cyrillic block, U+0400 to U+04FF

    CompiledLetter& slot(char32_t c) {
        if (c >= kBlockStart && c < kBlockStart + m_block.size()) {
            return m_block[c - kBlockStart];
        }
        return m_others.emplace_back(c, CompiledLetter{}).second;
    }

    std::vector<CompiledLetter*> entries(char32_t small) {
        std::vector<CompiledLetter*> found;
        for (CompiledLetter& letter : m_block) {
            if (letter.known && letter.small == small) {
                found.push_back(&letter);
            }
        }
        return found;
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
    }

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

// Where the character before a letter leaves it: at the start of a word, after a vowel (or a
// sign, as the scheme counts them), or after a consonant.
enum class Before { WordStart, Vowel, Consonant };

// Writes pieces in one style. The slug keeps the hyphen rule of Translit: a separator writes
// "-" only after a piece that was none, and an empty piece ends a run of separators.
class StyledWriter {
  public:
    explicit StyledWriter(TranslitStyle style) : m_style(style) {}

    void piece(const Written& piece, bool capital, bool wholeInCapitals) {
        if (m_style == TranslitStyle::Slug) {
            m_out += piece.slug;
        } else if (capital) {
            m_out += capitalised(piece.name, wholeInCapitals);
        } else {
            m_out += piece.name;
        }
        m_afterSeparator = false;
    }

    void latinOrDigit(char32_t c) {
        if (m_style == TranslitStyle::Slug && c >= U'A' && c <= U'Z') {
            c += 32;
        }
        m_out += static_cast<char>(c);
        m_afterSeparator = false;
    }

    // A character the scheme does not cover: as it is in a name, a separator in a slug.
    void other(char32_t c) {
        if (m_style == TranslitStyle::Name) {
            appendUtf8(m_out, c);
        } else if (!m_afterSeparator) {
            m_out += '-';
        }
        m_afterSeparator = true;
    }

    std::string take() { return std::move(m_out); }

  private:
    TranslitStyle m_style;
    std::string m_out;
    bool m_afterSeparator = true;  // the piece before the first character counts as "-"
};

class SchemeReader {
  public:
    SchemeReader(const CompiledScheme& scheme, std::u32string_view text, TranslitStyle style)
        : m_scheme(scheme), m_text(text), m_writer(style) {}

    std::string read() {
        for (std::size_t i = 0; i < m_text.size();) {
            i = step(i);
        }
        return m_writer.take();
    }

  private:
    const CompiledLetter* letterAt(std::size_t i) const {
        return i < m_text.size() ? m_scheme.find(m_text[i]) : nullptr;
    }

    bool isCapitalAt(std::size_t i) const {
        if (i >= m_text.size()) {
            return false;
        }
        const CompiledLetter* letter = m_scheme.find(m_text[i]);
        return letter != nullptr ? letter->capital : (m_text[i] >= U'A' && m_text[i] <= U'Z');
    }

    bool isLetterAt(std::size_t i) const {
        return i < m_text.size() && (letterAt(i) != nullptr || isAsciiLetter(m_text[i]));
    }

    // A capital is written whole in a word of capitals: before another capital, or as the
    // last letter after one.
    bool wholeInCapitals(std::size_t first, std::size_t end) const {
        return isCapitalAt(end) || (!isLetterAt(end) && first > 0 && isCapitalAt(first - 1));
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
        const char32_t c = m_text[i];
        if (const CompiledLetter* letter = m_scheme.find(c)) {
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
            m_writer.piece(*piece, letter->capital, letter->capital && wholeInCapitals(i, end));
            m_before = letterAt(end - 1)->vowel ? Before::Vowel : Before::Consonant;
            return end;
        }
        if (isAsciiLetter(c) || isAsciiDigit(c)) {
            m_writer.latinOrDigit(c);
            m_before = isAsciiLetter(c) ? Before::Consonant : Before::WordStart;
            return i + 1;
        }
        m_writer.other(c);
        // A Cyrillic letter the scheme lacks still stands inside its word.
        m_before = (c >= 0x0400 && c < 0x0500) ? Before::Consonant : Before::WordStart;
        return i + 1;
    }

    const CompiledScheme& m_scheme;
    std::u32string_view m_text;
    StyledWriter m_writer;
    Before m_before = Before::WordStart;
};

// The characters of a name, read as Translit reads them: composed first where it is UTF-8.
std::u32string nameCharacters(std::string_view text) {
    std::string composed;
    if (isValidUtf8(text) && composeUtf8IfNeeded(text, composed)) {
        text = composed;
    }
    std::u32string characters;
    characters.reserve(text.size());
    forEachNameCharacter(text, [&](char32_t c) { characters += c; });
    return characters;
}

}  // namespace

std::string Translit(std::string_view text, TranslitChoice choice) {
    if (choice == TranslitChoice{}) {
        return Translit(text);
    }
    const std::u32string characters = nameCharacters(text);
    return SchemeReader(compiledScheme(choice.scheme), characters, choice.style).read();
}

}  // namespace plitvane
