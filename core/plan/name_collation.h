#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/plan/sort_keys_ahead.h"

namespace plitvane {

/// Alphabetical order without regard to case, in a locale's rules: the order of a file list.
/// Names that are not UTF-8 are ordered by their Windows-1251 reading; names equal under the
/// collation keep a fixed order by their bytes. Each system gives one (makeNameCollation in
/// platform/system.h).
class NameCollation {
  public:
    virtual ~NameCollation() = default;

    void sort(std::vector<std::string>& names) const { sort(names, nullptr); }
    /// The same, taking the keys of names that `ahead` holds from there (none: every key is
    /// made now).
    virtual void sort(std::vector<std::string>& names, const SortKeysAhead* ahead) const = 0;

    /// The keys of `names`, made on the calling thread with a collator of its own: any thread
    /// may ask, while another sorts.
    SortKeysAhead keysAhead(std::span<const std::string_view> names) const {
        std::size_t bytes = 0;
        for (const std::string_view name : names) {
            bytes += name.size() * 4 + 16;  // the name, and about three bytes a character of key
        }
        SortKeysAhead keys(names.size(), bytes);
        addKeys(names, keys);
        return keys;
    }

    /// The same, added to `keys`.
    virtual void addKeys(std::span<const std::string_view> names, SortKeysAhead& keys) const = 0;

    /// Ranks the names that `keys` holds in the list's order, on the calling thread as
    /// keysAhead does: a later sort of those names then takes their places.
    virtual void rankKeys(SortKeysAhead& keys) const = 0;
};

}  // namespace plitvane
