#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/plan/sort_keys_ahead.h"

namespace plitvane {

/// Writes the sort key of `name` into `room` (`size` bytes) and returns the key's length; where
/// that is more than `size`, nothing usable was written, and it is asked again with that much
/// room. 0: the name has no key (it sorts by its bytes among such names).
using SortKeyMaker =
    std::function<std::size_t(std::string_view name, unsigned char* room, std::size_t size)>;

/// Lists shorter than this are keyed on one thread: a second one costs more than it saves.
inline constexpr std::size_t kNamesWorthASecondThread = 4000;

/// Of two names with equal keys, which comes first: below zero the first, above zero the second,
/// zero where this comparison ties them too (then their bytes decide).
using TieBreak = std::function<int(std::string_view first, std::string_view second)>;

/// Sorts `names` by their sort keys; names with equal keys by `tieBreak` (where given), then by
/// their bytes, so the order is total and fixed. With `second` (a maker for another thread: a
/// collator is not shared between threads), the second half of a long list is keyed on a second
/// thread. The keys that `ahead` holds (where given) are taken from there; where it is ranked and
/// ranks every name, the names are put in order by their places alone.
void sortByKeys(std::vector<std::string>& names, const SortKeyMaker& first,
                const SortKeyMaker* second, const TieBreak& tieBreak = {},
                const SortKeysAhead* ahead = nullptr);

/// Adds the keys of `names` as `make` makes them to `keys`, for a later sortByKeys.
void addSortKeys(std::span<const std::string_view> names, const SortKeyMaker& make,
                 SortKeysAhead& keys);

/// Ranks the names that `keys` holds in the order that sortByKeys gives them, with the same
/// `tieBreak`.
void rankSortKeys(SortKeysAhead& keys, const TieBreak& tieBreak);

}  // namespace plitvane
