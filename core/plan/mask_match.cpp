#include "core/plan/mask_match.h"

#include "names/name_case.h"
#include "names/unicode_rules.h"
#include "names/utf8.h"

namespace plitvane {

namespace {

std::string_view trimBlanks(std::string_view piece) {
    const auto first = piece.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = piece.find_last_not_of(" \t");
    return piece.substr(first, last - first + 1);
}

// Wildcard match with one point of return for the last "*": linear for the masks of a file
// filter, and never worse than the length of the mask times that of the name.
bool wildcardMatch(std::u32string_view mask, std::u32string_view name) {
    std::size_t m = 0;
    std::size_t n = 0;
    std::size_t starMask = std::u32string_view::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == U'?' || mask[m] == name[n])) {
            ++m;
            ++n;
        } else if (m < mask.size() && mask[m] == U'*') {
            starMask = m++;
            starName = n;
        } else if (starMask != std::u32string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == U'*') {
        ++m;
    }
    return m == mask.size();
}

// A name or mask case-folded in its composed form, so that "й" stored as "и" and a combining
// breve matches "й" in a mask. Legacy names are composed already.
std::u32string comparable(std::string_view text) {
    std::string composed;
    if (isValidUtf8(text) && composeUtf8IfNeeded(text, composed)) {
        return caseFolded(composed);
    }
    return caseFolded(text);
}

}  // namespace

MaskSet::MaskSet(std::string_view maskString) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = maskString.find(';', start);
        const std::string_view piece =
            trimBlanks(maskString.substr(start, end == std::string_view::npos ? end : end - start));
        if (piece == "*.*" || piece == "*") {
            m_matchesEverything = true;
        } else if (!piece.empty()) {
            m_masks.push_back(comparable(piece));
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
}

bool MaskSet::matches(std::string_view name) const {
    if (m_matchesEverything) {
        return true;
    }
    if (m_masks.empty()) {
        return false;
    }
    const std::u32string folded = comparable(name);
    for (const std::u32string& mask : m_masks) {
        if (wildcardMatch(mask, folded)) {
            return true;
        }
    }
    return false;
}

}  // namespace plitvane
