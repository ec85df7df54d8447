#include "core/plan/sort_keys_ahead.h"

namespace plitvane {

SortKeysAhead::SortKeysAhead(std::size_t count, std::size_t bytes) : m_index(count) {
    m_entries.reserve(count);
    m_bytes.reserve(bytes);
}

void SortKeysAhead::add(std::string_view name, std::string_view key) {
    const auto position = static_cast<std::int32_t>(m_entries.size());
    m_entries.push_back({.at = m_bytes.size(),
                         .nameSize = static_cast<std::uint32_t>(name.size()),
                         .keySize = static_cast<std::uint32_t>(key.size())});
    m_bytes.append(name).append(key);
    const auto nameAtPosition = [this](std::int32_t at) {
        return nameAt(static_cast<std::size_t>(at));
    };
    if (m_index.insert(name, position, nameAtPosition) != position) {
        m_entries.pop_back();  // kept already
        m_bytes.resize(m_bytes.size() - name.size() - key.size());
    }
}

std::optional<std::string_view> SortKeysAhead::keyOf(std::string_view name) const {
    const std::int32_t position = positionOf(name);
    if (position == NameIndex::kAbsent) {
        return std::nullopt;
    }
    return keyAt(static_cast<std::size_t>(position));
}

std::string_view SortKeysAhead::nameAt(std::size_t position) const {
    const Entry& entry = m_entries[position];
    return std::string_view(m_bytes).substr(entry.at, entry.nameSize);
}

std::string_view SortKeysAhead::keyAt(std::size_t position) const {
    const Entry& entry = m_entries[position];
    return std::string_view(m_bytes).substr(entry.at + entry.nameSize, entry.keySize);
}

void SortKeysAhead::setRanks(std::vector<std::uint32_t> ranks) {
    m_ranks = std::move(ranks);
}

std::optional<std::uint32_t> SortKeysAhead::rankOf(std::string_view name) const {
    const std::int32_t position = positionOf(name);
    if (position == NameIndex::kAbsent || static_cast<std::size_t>(position) >= m_ranks.size()) {
        return std::nullopt;
    }
    return m_ranks[static_cast<std::size_t>(position)];
}

std::int32_t SortKeysAhead::positionOf(std::string_view name) const {
    return m_index.find(name,
                        [this](std::int32_t at) { return nameAt(static_cast<std::size_t>(at)); });
}

}  // namespace plitvane
