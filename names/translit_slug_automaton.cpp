#include "names/translit_slug_automaton.h"

#include <cstring>
#include <memory>

#include "names/common_characters.h"

namespace plitvane::translit_scheme {

namespace {

// The contexts: where a word starts, after a vowel (or a sign the scheme counts with them),
// after a consonant, after the first letter of the scheme's sequence, and while a letter waits
// for the next one (GOST's ц: c before i, e, y, j, cz elsewhere).
enum Context : std::uint8_t { WordStart, Vowel, Consonant, AfterSequenceStart, Waiting };

constexpr char32_t kBlockStart = 0x0400;

// The character that a table index stands for: ASCII at 0 to 127, U+0400 to U+047F above.
char32_t characterAt(std::size_t index) {
    return index < 128 ? static_cast<char32_t>(index)
                       : kBlockStart + static_cast<char32_t>(index - 128);
}

const Letter* letterOf(const Scheme& scheme, char32_t c) {
    for (const Letter& letter : scheme.letters) {
        if (letter.small == c || letter.capital == c) {
            return &letter;
        }
    }
    return nullptr;
}

bool hasContexts(const Letter& letter) {
    return letter.atWordStart != nullptr || letter.afterVowel != nullptr;
}

// The rules the tables can carry: one sequence of two letters whose piece begins with its
// first letter's, and one waiting letter whose piece begins with the piece it writes first.
struct Rules {
    const Letter* sequenceStart = nullptr;
    char32_t sequenceSecond = 0;
    std::string sequenceRest;  // what the second letter writes after the first
    const Letter* waiting = nullptr;
    std::string owed;  // what the waiting letter still writes unless a letter of `before` follows
};

std::optional<Rules> rulesOf(const Scheme& scheme) {
    Rules rules;
    if (scheme.sequences.size() > 1) {
        return std::nullopt;
    }
    if (!scheme.sequences.empty()) {
        const Sequence& sequence = scheme.sequences.front();
        rules.sequenceStart =
            sequence.letters.size() == 2 ? letterOf(scheme, sequence.letters.front()) : nullptr;
        if (rules.sequenceStart == nullptr || hasContexts(*rules.sequenceStart)) {
            return std::nullopt;
        }
        const std::string whole = slugOf(sequence.piece);
        const std::string first = slugOf(rules.sequenceStart->piece);
        if (!whole.starts_with(first)) {
            return std::nullopt;
        }
        rules.sequenceSecond = sequence.letters[1];
        rules.sequenceRest = whole.substr(first.size());
    }
    for (const Letter& letter : scheme.letters) {
        if (letter.before == nullptr) {
            continue;
        }
        const std::string whole = slugOf(letter.piece);
        const std::string first = slugOf(letter.beforePiece);
        if (rules.waiting != nullptr || &letter == rules.sequenceStart || hasContexts(letter) ||
            !whole.starts_with(first)) {
            return std::nullopt;
        }
        rules.waiting = &letter;
        rules.owed = whole.substr(first.size());
    }
    return rules;
}

bool isVowel(const Scheme& scheme, const Letter& letter) {
    return scheme.vowels.find(letter.small) != std::u32string_view::npos;
}

// The context a letter leaves behind it.
std::uint8_t contextAfter(const Scheme& scheme, const Rules& rules, const Letter& letter) {
    if (&letter == rules.sequenceStart) {
        return AfterSequenceStart;
    }
    if (&letter == rules.waiting) {
        return Waiting;
    }
    return isVowel(scheme, letter) ? Vowel : Consonant;
}

// A letter's piece in a context of the three that the scheme's data speak of.
std::string pieceIn(const Letter& letter, std::uint8_t context) {
    const char* piece = letter.piece;
    if (context == WordStart && letter.atWordStart != nullptr) {
        piece = letter.atWordStart;
    } else if (context == Vowel && letter.afterVowel != nullptr) {
        piece = letter.afterVowel;
    }
    return slugOf(piece);
}

struct Written {
    std::string text;
    bool separator;
    std::uint8_t next;
};

// What the character writes in `context`, the context's own debts aside.
Written writtenIn(const Scheme& scheme, const Rules& rules, char32_t c, std::uint8_t context) {
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')) {
        return {std::string(1, static_cast<char>(c | 0x20)), false, Consonant};
    }
    if (c >= U'0' && c <= U'9') {
        return {std::string(1, static_cast<char>(c)), false, WordStart};
    }
    const Letter* letter = letterOf(scheme, c);
    if (letter == nullptr) {
        // A Cyrillic letter the scheme lacks still stands inside its word.
        return {"-", true, c >= kBlockStart ? Consonant : WordStart};
    }
    const std::uint8_t next = contextAfter(scheme, rules, *letter);
    if (letter == rules.waiting) {
        return {slugOf(letter->beforePiece), false, next};
    }
    // The two contexts of the rules stand after a letter; a scheme without the rule never
    // reaches its context.
    if (context == AfterSequenceStart && rules.sequenceStart != nullptr) {
        if (letter->small == rules.sequenceSecond) {
            return {rules.sequenceRest, false, next};
        }
        context = contextAfter(scheme, {}, *rules.sequenceStart);
    } else if (context == Waiting && rules.waiting != nullptr) {
        context = contextAfter(scheme, {}, *rules.waiting);
    } else if (context == AfterSequenceStart || context == Waiting) {
        context = Consonant;
    }
    return {pieceIn(*letter, context), false, next};
}

}  // namespace

std::optional<SlugAutomaton> SlugAutomaton::compile(const Scheme& scheme) {
    const std::optional<Rules> rules = rulesOf(scheme);
    if (!rules) {
        return std::nullopt;
    }
    SlugAutomaton automaton;
    for (std::uint8_t context = 0; context < kContexts; ++context) {
        for (std::size_t index = 0; index < 256; ++index) {
            const char32_t c = characterAt(index);
            Written written = writtenIn(scheme, *rules, c, context);
            std::string owed;
            if (context == Waiting && rules->waiting != nullptr) {
                const Letter* letter = letterOf(scheme, c);
                const bool released =
                    letter != nullptr &&
                    std::u32string_view(rules->waiting->before).find(letter->small) !=
                        std::u32string_view::npos;
                owed = released ? std::string() : rules->owed;
            }
            const std::string text = owed + written.text;
            if (text.size() > sizeof(Step::text)) {
                return std::nullopt;
            }
            Step& step = automaton.m_steps[context][index];
            std::memcpy(step.text, text.data(), text.size());
            const auto size = static_cast<std::uint8_t>(text.size());
            // A separator writes its "-" only after a piece that was none; what it owes stands.
            step.advance[0] = size;
            step.advance[1] = written.separator ? static_cast<std::uint8_t>(owed.size()) : size;
            step.separator = written.separator;
            step.next = written.next;
        }
    }
    automaton.m_ending[Waiting] = rules->owed;
    return automaton;
}

// Writes the slug of `text` into `out`, which holds four bytes an input byte and four of slack;
// the end is nullptr at the first byte sequence outside the common ones. The context and the
// output position stay in locals: the output's bytes could alias anything reached through a
// member.
SlugAutomaton::Ending SlugAutomaton::write(std::string_view text, char* out) const {
    std::uint8_t context = WordStart;
    bool afterSeparator = true;  // the piece before the first character counts as "-"
    const auto& steps = m_steps;
    const bool common = forEachCommonCharacter(text, [&](unsigned index) {
        const Step& step = steps[context][index];
        std::memcpy(out, step.text, sizeof step.text);
        out += step.advance[afterSeparator];
        afterSeparator = step.separator;
        context = step.next;
    });
    return {common ? out : nullptr, context};
}

std::optional<std::string> SlugAutomaton::slug(std::string_view text) const {
    constexpr std::size_t kStackInput = 256;
    constexpr std::size_t kSlack = sizeof(Step::text);
    const auto finish = [this](char* begin, Ending written) -> std::optional<std::string> {
        if (written.end == nullptr) {
            return std::nullopt;
        }
        std::string slug(begin, written.end);
        slug += m_ending[written.context];
        return slug;
    };
    if (text.size() <= kStackInput) {
        char buffer[kStackInput * 4 + kSlack];
        return finish(buffer, write(text, buffer));
    }
    const auto buffer = std::make_unique_for_overwrite<char[]>(text.size() * 4 + kSlack);
    return finish(buffer.get(), write(text, buffer.get()));
}

const SlugAutomaton* slugAutomaton(SchemeId id) {
    static const std::array<std::optional<SlugAutomaton>, 7> all = [] {
        std::array<std::optional<SlugAutomaton>, 7> compiled;
        for (std::size_t i = 0; i < compiled.size(); ++i) {
            compiled[i] = SlugAutomaton::compile(schemeData(static_cast<SchemeId>(i)));
        }
        return compiled;
    }();
    const auto& automaton = all[static_cast<std::size_t>(id)];
    return automaton ? &*automaton : nullptr;
}

}  // namespace plitvane::translit_scheme
