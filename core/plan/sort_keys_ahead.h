#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/plan/name_index.h"

namespace plitvane {

/// The sort keys of names that a list is about to hold, made ahead of its sort (on another
/// thread, while a run gives files those names), so that the sort takes them from here rather
/// than making them again. A key depends on its name alone: keys made ahead are never wrong
/// for a list, only perhaps not wanted. NameCollation::keysAhead makes them. Ranked as well
/// (NameCollation::rankKeys), it also holds each name's place in the order of them all: a list
/// of such names is then put in order by place, with no key compared.
class SortKeysAhead {
  public:
    /// Room for `count` names whose names and keys take about `bytes` in all.
    SortKeysAhead(std::size_t count, std::size_t bytes);

    /// Keeps `key` as the key of `name` (empty: the name has none); a name kept already keeps
    /// its first key.
    void add(std::string_view name, std::string_view key);

    /// The key kept for `name`, or nothing where none was made ahead for it.
    std::optional<std::string_view> keyOf(std::string_view name) const;

    /// How many names it keeps, and the name and key at `position` (in the order kept).
    std::size_t size() const { return m_entries.size(); }
    std::string_view nameAt(std::size_t position) const;
    std::string_view keyAt(std::size_t position) const;

    /// Keeps the place of each name in the order of all (`ranks[position]`, each place once);
    /// a name added later has none.
    void setRanks(std::vector<std::uint32_t> ranks);
    bool ranked() const { return !m_ranks.empty(); }
    /// The place of `name` among all names kept when ranked, or nothing.
    std::optional<std::uint32_t> rankOf(std::string_view name) const;

  private:
    struct Entry {
        std::uint64_t at = 0;  // where the name, then its key, stand in m_bytes
        std::uint32_t nameSize = 0;
        std::uint32_t keySize = 0;
    };
    std::int32_t positionOf(std::string_view name) const;

    std::string m_bytes;
    std::vector<Entry> m_entries;
    std::vector<std::uint32_t> m_ranks;  // by position; empty until ranked
    NameIndex m_index;
};

}  // namespace plitvane
