#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/plan/target_folder.h"

namespace plitvane {

/// A new name with a number that sets it apart, and its key as the target compares names.
struct SuffixedName {
    std::string name;
    int number = 0;  // k
};

/// The first "BASE-k.EXT" (k from `from`, at least 2) for `newName` whose key `isFree` takes:
/// what a later file that wants a name already claimed is given instead of failing.
SuffixedName firstFreeSuffixed(std::string_view newName, const NameComparison& comparison,
                               const std::function<bool(std::string_view key)>& isFree,
                               int from = 2);

}  // namespace plitvane
