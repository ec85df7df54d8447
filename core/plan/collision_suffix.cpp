#include "core/plan/collision_suffix.h"

#include "names/name_extension.h"

#include <algorithm>

namespace plitvane {

SuffixedName firstFreeSuffixed(std::string_view newName, const NameComparison& comparison,
                               const std::function<bool(std::string_view key)>& isFree, int from) {
    const std::string base(nameBase(newName));
    const std::string extension(NameExtension(newName));
    for (int k = std::max(from, 2);; ++k) {
        SuffixedName candidate{.name = base + "-" + std::to_string(k) + extension, .number = k};
        std::string folded;
        if (isFree(comparison.key(candidate.name, folded))) {
            return candidate;
        }
    }
}

}  // namespace plitvane
