#include "batch/name_index.h"

#include <bit>

namespace plitvane {

NameIndex::NameIndex(std::size_t count) {
    // At most half full, so that probes stay short.
    const std::size_t size = std::bit_ceil(count * 2 + 2);
    m_slots.resize(size);
    m_mask = size - 1;
}

// FNV-1a, then mixed so that the low bits that pick the slot depend on every byte.
std::uint32_t NameIndex::hashOf(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    hash ^= hash >> 32;
    hash *= 0x9E3779B97F4A7C15ull;
    return static_cast<std::uint32_t>(hash >> 32);
}

}  // namespace plitvane
