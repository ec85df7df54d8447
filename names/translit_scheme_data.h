#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "names/translit_scheme.h"

namespace plitvane::translit_scheme {

// One letter of a scheme and what it becomes, in small letters (the engine gives them the
// source's case). A context the standard does not single out is nullptr: the piece holds.
struct Letter {
    char32_t capital;  // the letter itself where it has no case (an apostrophe)
    char32_t small;
    const char* piece;                  // inside a word, after a consonant
    const char* atWordStart = nullptr;  // the first letter of a word
    const char* afterVowel = nullptr;   // after one of the scheme's vowels (signs among them)
    const char32_t* before = nullptr;   // small letters before which beforePiece is written
    const char* beforePiece = nullptr;
};

// Letters that the standard writes together (small letters), over their own pieces.
struct Sequence {
    std::u32string_view letters;
    const char* piece;
};

struct Scheme {
    SchemeDescription description;
    std::vector<Letter> letters;
    std::u32string_view vowels;  // small letters after which a letter takes afterVowel
    std::vector<Sequence> sequences;
};

/// The data of each scheme, read from its standard; made once.
const Scheme& schemeData(SchemeId id);

/// What a slug keeps of a scheme's piece: its letters without their marks, in small letters.
std::string slugOf(std::string_view piece);

/// `text` written by `choice` through the engine's reading of the scheme's rules, character by
/// character: what Translit gives, also where a faster way serves it.
std::string readByRules(std::string_view text, TranslitChoice choice);

}  // namespace plitvane::translit_scheme
