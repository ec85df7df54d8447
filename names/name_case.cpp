#include "names/name_case.h"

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

std::string caseFoldedUtf8(std::string_view name) {
    std::string folded;
    folded.reserve(name.size());
    forEachNameCharacter(name, [&folded](char32_t c) { appendUtf8(folded, foldCase(c)); });
    return folded;
}

bool differOnlyInCase(std::string_view a, std::string_view b) {
    return a != b && caseFolded(a) == caseFolded(b);
}

}  // namespace plitvane
