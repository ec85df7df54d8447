#include "core/plan/collision_suffix.h"

#include "names/name_extension.h"

#include <algorithm>

namespace plitvane {

SuffixedName firstFreeSuffixed(std::string_view newName, const NameComparison& comparison,
                               const std::function<bool(std::string_view key)>& isFree, int from) {
    const std::string base(nameBase(newName));
    const std::string extension(NameExtension(newName));
    for (int k = std::max(from, 2);; ++k) {
        SuffixedName candidate{
            .name = base + "-" + std::to_string(k) + extension, .key = {}, .number = k};
        std::string folded;
        const std::string_view key = comparison.key(candidate.name, folded);
        if (isFree(key)) {
            candidate.key = std::string(key);
            return candidate;
        }
    }
}

}  // namespace plitvane
