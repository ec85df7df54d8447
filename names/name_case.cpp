#include "names/name_case.h"

#include <array>
#include <string>

#include "names/name_text.h"
#include "names/unicode_rules.h"
#include "names/utf8.h"

namespace plitvane {

std::u32string caseFolded(std::string_view name) {
    std::u32string folded;
    folded.reserve(name.size());
    forEachNameCharacter(name, [&folded](char32_t c) { folded += foldCase(c); });
    return folded;
}

namespace {

// The characters of one and two UTF-8 bytes (ASCII, Latin, Greek, Cyrillic...), of which most
// names are made.
constexpr char32_t kShortCharacters = 0x800;
using ShortFolds = std::array<char32_t, kShortCharacters>;

// Their folds, asked of the system's rules once: a long list's keys then cost a lookup a
// character.
const ShortFolds& shortFolds() {
    static const ShortFolds folds = [] {
        ShortFolds made{};
        for (char32_t c = 0; c < kShortCharacters; ++c) {
            made[c] = foldCase(c);
        }
        return made;
    }();
    return folds;
}

}  // namespace

void appendCaseFolded(std::string& out, std::string_view name) {
    if (!isValidUtf8(name)) {
        forEachNameCharacter(name, [&out](char32_t c) { appendUtf8(out, foldCase(c)); });
        return;
    }
    const ShortFolds& folds = shortFolds();
    auto p = reinterpret_cast<const unsigned char*>(name.data());
    const auto end = p + name.size();
    while (p < end) {
        char32_t c = 0;
        if (*p < 0x80) {
            c = *p++;
        } else if (*p < 0xE0) {  // valid: a lead byte of two, and its continuation
            c = static_cast<char32_t>(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else {
            p += decodeUtf8(p, end, &c);
            appendUtf8(out, foldCase(c));
            continue;
        }
        appendUtf8(out, folds[c]);
    }
}

std::string caseFoldedUtf8(std::string_view name) {
    std::string folded;
    folded.reserve(name.size());
    appendCaseFolded(folded, name);
    return folded;
}

bool differOnlyInCase(std::string_view a, std::string_view b) {
    return a != b && caseFolded(a) == caseFolded(b);
}

}  // namespace plitvane
