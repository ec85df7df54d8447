#include "names/name_case.h"

#include <unicode/uchar.h>

#include <string>

#include "names/name_text.h"
#include "names/utf8.h"

namespace plitvane {

std::u32string caseFolded(std::string_view name) {
    std::u32string folded;
    folded.reserve(name.size());
    forEachNameCharacter(name, [&folded](char32_t c) {
        folded += static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
    });
    return folded;
}

std::string caseFoldedUtf8(std::string_view name) {
    std::string folded;
    folded.reserve(name.size());
    forEachNameCharacter(name, [&folded](char32_t c) {
        appendUtf8(folded,
                   static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT)));
    });
    return folded;
}

bool differOnlyInCase(std::string_view a, std::string_view b) {
    return a != b && caseFolded(a) == caseFolded(b);
}

}  // namespace plitvane
