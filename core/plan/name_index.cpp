/*
 * Sizes and rebuilds the open-addressed table that lookups probe. A rebuild places each slot by
 * its stored hash and compares no names, since those already in are distinct.
 */
#include "core/plan/name_index.h"

#include <bit>
#include <functional>

namespace plitvane {

NameIndex::NameIndex(std::size_t count) {
    allocate(count);
}

// At most half full, so that probes stay short.
void NameIndex::allocate(std::size_t count) {
    // A power of two, so that `& m_mask` wraps a probe: 0 names give 2 slots, 3 give 8, and
    // growing from 8 gives 32.
    const std::size_t size = std::bit_ceil(count * 2 + 2);
    m_slots.assign(size, Slot{});
    m_mask = size - 1;
    m_used = 0;
}

void NameIndex::grow() {
    std::vector<Slot> old = std::move(m_slots);
    allocate(old.size());
    for (const Slot& slot : old) {
        if (slot.position != kAbsent) {
            std::size_t i = slotFor(slot.hash);
            while (m_slots[i].position != kAbsent) {
                i = (i + 1) & m_mask;
            }
            m_slots[i] = slot;
            ++m_used;
        }
    }
}

std::uint32_t NameIndex::hashOf(std::string_view name) {
    const std::size_t hash = std::hash<std::string_view>{}(name);
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

}  // namespace plitvane
