#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace plitvane {

/// Finds a name's position among many names: an open-addressed table of positions, a few bytes
/// a name, so that a plan over 100,000 files keeps its lookups small. The names stay with the
/// caller, which hands them in again through `nameAt` on every lookup.
class NameIndex {
  public:
    static constexpr std::int32_t kAbsent = -1;

    /// Room for `count` names; more make it grow.
    explicit NameIndex(std::size_t count);

    /// Adds `position` under `name` unless a name equal to it is in already; returns the
    /// position that the name has in the index (the earlier one, or `position`).
    template <typename NameAt>
    std::int32_t insert(std::string_view name, std::int32_t position, NameAt nameAt);

    /// The position of `name`, or kAbsent.
    template <typename NameAt>
    std::int32_t find(std::string_view name, NameAt nameAt) const;

  private:
    struct Slot {
        std::uint32_t hash = 0;
        std::int32_t position = kAbsent;
    };
    static std::uint32_t hashOf(std::string_view name);
    std::size_t slotFor(std::uint32_t hash) const { return hash & m_mask; }
    void allocate(std::size_t count);
    void grow();

    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_used = 0;
};

template <typename NameAt>
std::int32_t NameIndex::insert(std::string_view name, std::int32_t position, NameAt nameAt) {
    if ((m_used + 1) * 2 > m_slots.size()) {
        grow();
    }
    const std::uint32_t hash = hashOf(name);
    for (std::size_t i = slotFor(hash);; i = (i + 1) & m_mask) {
        Slot& slot = m_slots[i];
        if (slot.position == kAbsent) {
            slot = {hash, position};
            ++m_used;
            return position;
        }
        if (slot.hash == hash && nameAt(slot.position) == name) {
            return slot.position;
        }
    }
}

template <typename NameAt>
std::int32_t NameIndex::find(std::string_view name, NameAt nameAt) const {
    const std::uint32_t hash = hashOf(name);
    for (std::size_t i = slotFor(hash);; i = (i + 1) & m_mask) {
        const Slot& slot = m_slots[i];
        if (slot.position == kAbsent) {
            return kAbsent;
        }
        if (slot.hash == hash && nameAt(slot.position) == name) {
            return slot.position;
        }
    }
}

}  // namespace plitvane
