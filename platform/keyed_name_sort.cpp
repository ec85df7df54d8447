#include "platform/keyed_name_sort.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <numeric>
#include <thread>

namespace plitvane {

namespace {

// Sort keys of a run of names, end to end in one growing buffer, so that sorting compares
// bytes only. A key that does not fit is asked again with the room its maker says it needs.
class SortKeys {
  public:
    /// Room for `names` keys of `bytes` in all, as first guessed: the buffer's pages are touched
    /// only as far as the keys reach, so a generous guess costs no memory, and a short one
    /// only a copy.
    SortKeys(std::size_t names, std::size_t bytes) {
        m_ends.reserve(names);
        reserve(bytes);
    }

    void append(const SortKeyMaker& make, std::string_view name, const SortKeysAhead* ahead) {
        if (ahead != nullptr) {
            if (const std::optional<std::string_view> key = ahead->keyOf(name)) {
                reserve(m_size + key->size());
                std::memcpy(m_bytes.get() + m_size, key->data(), key->size());
                m_size += key->size();
                m_ends.push_back(m_size);
                return;
            }
        }
        append(make, name);
    }

    void append(const SortKeyMaker& make, std::string_view name) {
        std::size_t room = name.size() * 4 + 16;
        for (;;) {
            reserve(m_size + room);
            const std::size_t needed = make(name, m_bytes.get() + m_size, room);
            if (needed == 0) {
                break;
            }
            if (needed <= room) {
                m_size += needed;
                break;
            }
            room = needed;
        }
        m_ends.push_back(m_size);
    }

    std::size_t count() const { return m_ends.size(); }
    void clear() {
        m_size = 0;
        m_ends.clear();
    }
    std::string_view key(std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : m_ends[i - 1];
        return {reinterpret_cast<const char*>(m_bytes.get()) + begin, m_ends[i] - begin};
    }

  private:
    void reserve(std::size_t bytes) {
        if (bytes <= m_capacity) {
            return;
        }
        const std::size_t capacity = std::max(bytes, m_capacity * 2);
        auto grown = std::make_unique_for_overwrite<unsigned char[]>(capacity);
        if (m_size > 0) {
            std::memcpy(grown.get(), m_bytes.get(), m_size);
        }
        m_bytes = std::move(grown);
        m_capacity = capacity;
    }

    std::unique_ptr<unsigned char[]> m_bytes;
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
    std::vector<std::size_t> m_ends;
};

// Keys compared eight bytes at a time, the first unequal word's first unequal byte deciding:
// the keys of one folder's names share long beginnings, and a C runtime's memcmp may go byte
// by byte (Wine's does).
int compareKeys(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= common; at += sizeof(std::uint64_t)) {
        std::uint64_t first = 0;
        std::uint64_t second = 0;
        std::memcpy(&first, a.data() + at, sizeof first);
        std::memcpy(&second, b.data() + at, sizeof second);
        if (first != second) {
            const std::uint64_t differ = first ^ second;
            at += static_cast<std::size_t>(std::endian::native == std::endian::little
                                               ? std::countr_zero(differ)
                                               : std::countl_zero(differ)) /
                  8;
            break;
        }
    }
    for (; at < common; ++at) {
        const auto x = static_cast<unsigned char>(a[at]);
        const auto y = static_cast<unsigned char>(b[at]);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// The order of two names by their keys, then by `tieBreak` (where given), then by their bytes.
bool keyedBefore(std::string_view firstKey, std::string_view secondKey, std::string_view first,
                 std::string_view second, const TieBreak& tieBreak) {
    int comparison = compareKeys(firstKey, secondKey);
    if (comparison == 0 && tieBreak) {
        comparison = tieBreak(first, second);
    }
    return comparison != 0 ? comparison < 0 : first < second;
}

// Puts names[order[0]] first, names[order[1]] second and so on, in place: following each cycle
// of the permutation moves every name once and takes no second vector of names.
void permute(std::vector<std::string>& names, std::vector<std::uint32_t>& order) {
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start) {
            continue;
        }
        std::string held = std::move(names[start]);
        std::size_t to = start;
        for (std::size_t from = order[to]; from != start; from = order[to]) {
            names[to] = std::move(names[from]);
            order[to] = static_cast<std::uint32_t>(to);
            to = from;
        }
        names[to] = std::move(held);
        order[to] = static_cast<std::uint32_t>(to);
    }
}

// Where `ahead` ranks every name (each once), puts them in the order of their places: a pass
// over the places, with no key compared. Else leaves them as they are.
bool sortByRanks(std::vector<std::string>& names, const SortKeysAhead& ahead) {
    constexpr auto kEmpty = std::numeric_limits<std::uint32_t>::max();
    if (!ahead.ranked()) {
        return false;
    }
    std::vector<std::uint32_t> byPlace(ahead.size(), kEmpty);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::optional<std::uint32_t> rank = ahead.rankOf(names[i]);
        if (!rank || byPlace[*rank] != kEmpty) {
            return false;
        }
        byPlace[*rank] = static_cast<std::uint32_t>(i);
    }
    std::vector<std::uint32_t> order;
    order.reserve(names.size());
    for (const std::uint32_t at : byPlace) {
        if (at != kEmpty) {
            order.push_back(at);
        }
    }
    permute(names, order);
    return true;
}

}  // namespace

void sortByKeys(std::vector<std::string>& names, const SortKeyMaker& first,
                const SortKeyMaker* second, const TieBreak& tieBreak, const SortKeysAhead* ahead) {
    if (ahead != nullptr && sortByRanks(names, *ahead)) {
        return;
    }
    // Making the keys is the costly part.
    const std::size_t half =
        second != nullptr && names.size() >= kNamesWorthASecondThread ? names.size() / 2 : 0;
    // A key takes about three bytes a character; a character takes one to four bytes of a name.
    auto guess = [&names](std::size_t begin, std::size_t end) {
        std::size_t bytes = 0;
        for (std::size_t i = begin; i < end; ++i) {
            bytes += names[i].size() * 3 + 16;
        }
        return bytes;
    };
    const std::size_t split = names.size() - half;
    SortKeys head(split, guess(0, split));
    SortKeys tail(half, guess(split, names.size()));
    auto keyRange = [&names, ahead](const SortKeyMaker& make, SortKeys& keys, std::size_t begin,
                                    std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            keys.append(make, names[i], ahead);
        }
    };
    if (half > 0) {
        std::thread helper(keyRange, std::cref(*second), std::ref(tail), split, names.size());
        keyRange(first, head, 0, split);
        helper.join();
    } else {
        keyRange(first, head, 0, split);
    }
    auto keyOf = [&](std::uint32_t i) { return i < split ? head.key(i) : tail.key(i - split); };
    std::vector<std::uint32_t> order(names.size());
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return keyedBefore(keyOf(a), keyOf(b), names[a], names[b], tieBreak);
    });
    permute(names, order);
}

// Each key is made in one buffer, used again for the next name, and kept with its name.
void addSortKeys(std::span<const std::string_view> names, const SortKeyMaker& make,
                 SortKeysAhead& keys) {
    SortKeys made(1, 0);
    for (const std::string_view name : names) {
        made.clear();
        made.append(make, name);
        keys.add(name, made.key(0));
    }
}

void rankSortKeys(SortKeysAhead& keys, const TieBreak& tieBreak) {
    std::vector<std::uint32_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return keyedBefore(keys.keyAt(a), keys.keyAt(b), keys.nameAt(a), keys.nameAt(b), tieBreak);
    });
    std::vector<std::uint32_t> ranks(order.size());
    for (std::size_t place = 0; place < order.size(); ++place) {
        ranks[order[place]] = static_cast<std::uint32_t>(place);
    }
    keys.setRanks(std::move(ranks));
}

}  // namespace plitvane
