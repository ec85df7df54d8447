#include "names/name_case.h"

#include <array>
#include <string>

#include "names/name_text.h"
#include "names/unicode_rules.h"
#include "names/utf8.h"

namespace plitvane {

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

// Each character of the name (read as for showing), its case folded away.
template <typename Visit>
void forEachFoldedCharacter(std::string_view name, Visit visit) {
    const ShortFolds& folds = shortFolds();
    forEachNameCharacter(name,
                         [&](char32_t c) { visit(c < kShortCharacters ? folds[c] : foldCase(c)); });
}

}  // namespace

std::u32string caseFolded(std::string_view name) {
    std::u32string folded;
    folded.reserve(name.size());
    forEachFoldedCharacter(name, [&folded](char32_t c) { folded += c; });
    return folded;
}

void appendCaseFolded(std::string& out, std::string_view name) {
    forEachFoldedCharacter(name, [&out](char32_t c) { appendUtf8(out, c); });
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
