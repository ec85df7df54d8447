#include <unicode/ucol.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <thread>

#include "core/plan/name_collation.h"
#include "names/name_text.h"

namespace plitvane {

namespace {

// "ru_RU.UTF-8@euro" -> "ru_RU"; the C locale -> the root rules.
std::string icuLocaleName(const std::string& posixName) {
    std::string name = posixName.substr(0, posixName.find_first_of(".@"));
    if (name == "C" || name == "POSIX") {
        return {};
    }
    return name;
}

// Sort keys of a run of names, end to end in one growing buffer, so that sorting compares
// bytes only. Keys come from ICU's documented ucol_getSortKey, asked again with the room it
// says it needs whenever a key does not fit.
class SortKeys {
  public:
    /// Room for `names` keys of `bytes` in all, as first guessed: the buffer's pages are touched
    /// only as far as the keys reach, so a generous guess costs no memory, and a short one
    /// only a copy.
    SortKeys(std::size_t names, std::size_t bytes) {
        m_ends.reserve(names);
        reserve(bytes);
    }

    void append(const UCollator* collator, std::string_view name, std::u16string& text) {
        nameToUtf16(name, text);
        const auto* chars = reinterpret_cast<const UChar*>(text.data());
        const auto length = static_cast<int32_t>(text.size());
        std::size_t room = text.size() * 4 + 16;
        for (;;) {
            reserve(m_size + room);
            const int32_t needed = ucol_getSortKey(collator, chars, length, m_bytes.get() + m_size,
                                                   static_cast<int32_t>(room));
            if (needed <= 0) {
                break;  // no key at all: the name sorts by its bytes among such names
            }
            if (static_cast<std::size_t>(needed) <= room) {
                m_size += static_cast<std::size_t>(needed);
                break;
            }
            room = static_cast<std::size_t>(needed);
        }
        m_ends.push_back(m_size);
    }

    std::size_t count() const { return m_ends.size(); }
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

// Lists shorter than this are keyed on one thread: a second one costs more than it saves.
constexpr std::size_t kNamesWorthASecondThread = 4000;

}  // namespace

struct NameCollation::Collator {
    UCollator* collator = nullptr;
};

NameCollation::NameCollation(const std::string& localeName) : m_collator(new Collator) {
    UErrorCode status = U_ZERO_ERROR;
    m_collator->collator = ucol_open(icuLocaleName(localeName).c_str(), &status);
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        m_collator->collator = ucol_open("", &status);
    }
    if (m_collator->collator != nullptr) {
        ucol_setStrength(m_collator->collator, UCOL_SECONDARY);
    }
}

NameCollation::~NameCollation() {
    if (m_collator->collator != nullptr) {
        ucol_close(m_collator->collator);
    }
}

std::string NameCollation::environmentLocale() {
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

void NameCollation::sort(std::vector<std::string>& names) const {
    if (m_collator->collator == nullptr) {
        std::sort(names.begin(), names.end());
        return;
    }
    // Making the keys is the costly part: the second half of a long list is keyed on a second
    // thread with a clone of the collator (a collator is not shared between threads).
    const std::size_t half = names.size() >= kNamesWorthASecondThread ? names.size() / 2 : 0;
    // A secondary-strength key takes about three bytes a character; a character takes one to
    // four bytes of a name.
    auto guess = [&names](std::size_t begin, std::size_t end) {
        std::size_t bytes = 0;
        for (std::size_t i = begin; i < end; ++i) {
            bytes += names[i].size() * 3 + 16;
        }
        return bytes;
    };
    SortKeys first(names.size() - half, guess(0, names.size() - half));
    SortKeys second(half, guess(names.size() - half, names.size()));
    auto keyRange = [&names](const UCollator* collator, SortKeys& keys, std::size_t begin,
                             std::size_t end) {
        std::u16string text;
        for (std::size_t i = begin; i < end; ++i) {
            keys.append(collator, names[i], text);
        }
    };
    UErrorCode status = U_ZERO_ERROR;
    UCollator* clone = half > 0 ? ucol_clone(m_collator->collator, &status) : nullptr;
    if (clone != nullptr && U_SUCCESS(status)) {
        std::thread helper(keyRange, clone, std::ref(second), names.size() - half, names.size());
        keyRange(m_collator->collator, first, 0, names.size() - half);
        helper.join();
        ucol_close(clone);
    } else {
        if (clone != nullptr) {
            ucol_close(clone);
        }
        keyRange(m_collator->collator, first, 0, names.size() - half);
        keyRange(m_collator->collator, second, names.size() - half, names.size());
    }
    const std::size_t split = first.count();
    auto keyOf = [&](std::uint32_t i) { return i < split ? first.key(i) : second.key(i - split); };
    std::vector<std::uint32_t> order(names.size());
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int comparison = keyOf(a).compare(keyOf(b));
        return comparison != 0 ? comparison < 0 : names[a] < names[b];
    });
    permute(names, order);
}

}  // namespace plitvane
