#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/uset.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <optional>

#include "batch/name_collation.h"
#include "names/cp1251.h"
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

// The collation weights of one character: its primary weight bytes and its secondary weights,
// as its collation elements give them, uncompressed.
struct CharacterWeights {
    std::array<unsigned char, 12> primary{};
    std::uint8_t primaryLength = 0;
    std::array<unsigned char, 4> secondary{};
    std::uint8_t secondaryLength = 0;
    bool known = false;
};

constexpr std::size_t kTableSize = 0x500;  // ASCII, Latin-1 and the Cyrillic block

// Sort keys of all names, end to end in one buffer, so that sorting compares bytes only. The
// buffer is allocated once for the longest keys possible and written by pointer: its pages are
// touched only as far as the keys reach, and first touches are what such a buffer costs most.
class SortKeys {
  public:
    SortKeys(std::size_t names, std::size_t mostBytes)
        : m_bytes(std::make_unique_for_overwrite<unsigned char[]>(mostBytes)),
          m_capacity(mostBytes) {
        m_offsets.reserve(names + 1);
        m_offsets.push_back(0);
    }

    std::string_view key(std::size_t i) const {
        return {reinterpret_cast<const char*>(m_bytes.get()) + m_offsets[i],
                m_offsets[i + 1] - m_offsets[i]};
    }
    /// Where the next key goes, with room for `length` bytes; nullptr when there is none.
    unsigned char* room(std::size_t length) {
        return m_offsets.back() + length <= m_capacity ? m_bytes.get() + m_offsets.back() : nullptr;
    }
    /// Ends the key that room() started, `length` bytes long.
    void endKey(std::size_t length) { m_offsets.push_back(m_offsets.back() + length); }

  private:
    std::unique_ptr<unsigned char[]> m_bytes;
    std::size_t m_capacity;
    std::vector<std::size_t> m_offsets;
};

bool inTable(char32_t c) {
    return c < kTableSize;
}

// The most primary weight bytes that one byte of a name can give: a one-byte character with
// the longest primary weight of the table.
constexpr std::size_t kMostPrimaryBytesPerByte = sizeof(CharacterWeights::primary);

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

// Every character that a Windows-1251 name can hold, and the rest of the table's range.
template <typename Visit>
void forEachTableCharacter(Visit visit) {
    for (char32_t c = 1; c < kTableSize; ++c) {
        visit(c);
    }
    for (unsigned byte = 0x80; byte < 0x100; ++byte) {
        const char32_t c = cp1251ToUnicode(static_cast<unsigned char>(byte));
        if (!inTable(c)) {
            visit(c);
        }
    }
}

}  // namespace

// ICU's collator, and a table of weights that makes the sort keys of the common names
// without it. ICU's own sort keys compress weights, which is why they are slow to make; the
// uncompressed weights, level by level, order names the same way wherever each character's
// weights do not depend on its neighbours, which the table checks when it is built.
struct NameCollation::Collator {
    UCollator* collator = nullptr;
    bool tableTried = false;              // the table is built for the first long list, not before
    std::vector<CharacterWeights> table;  // indexed by code point below kTableSize
    std::vector<std::pair<char32_t, CharacterWeights>> extra;  // the rest of Windows-1251

    const CharacterWeights* weightsOf(char32_t c) const {
        if (inTable(c)) {
            return table.empty() || !table[c].known ? nullptr : &table[c];
        }
        for (const auto& [character, weights] : extra) {
            if (character == c) {
                return &weights;
            }
        }
        return nullptr;
    }

    void buildTable();
    bool appendTableKey(std::string_view name, SortKeys& keys) const;
    int compareSecondaries(std::string_view a, std::string_view b) const;
    void appendIcuKey(std::string_view name, std::u16string& text, SortKeys& keys) const;
};

namespace {

// Settings under which a character's weights do not depend on the text around it.
bool contextFreeSettings(const UCollator* collator) {
    UErrorCode status = U_ZERO_ERROR;
    auto is = [&](UColAttribute attribute, UColAttributeValue value) {
        return ucol_getAttribute(collator, attribute, &status) == value;
    };
    return is(UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE) && is(UCOL_FRENCH_COLLATION, UCOL_OFF) &&
           is(UCOL_NUMERIC_COLLATION, UCOL_OFF) && is(UCOL_CASE_LEVEL, UCOL_OFF) &&
           is(UCOL_NORMALIZATION_MODE, UCOL_OFF) && U_SUCCESS(status);
}

// Takes out of the table every character that continues a contraction or prefix context of
// the rules ("l" and "·" make one unit in Catalan, "ch" in Czech) whose characters before it
// are all in the table: a name that holds such a character takes ICU's own keys, since its
// weights can depend on its neighbours.
void dropContextualCharacters(const UCollator* collator, std::vector<CharacterWeights>& table,
                              std::vector<std::pair<char32_t, CharacterWeights>>& extra) {
    UErrorCode status = U_ZERO_ERROR;
    USet* contractions = uset_openEmpty();
    ucol_getContractionsAndExpansions(collator, contractions, nullptr, true, &status);
    if (U_FAILURE(status)) {
        table.clear();
    }
    const int32_t items = U_SUCCESS(status) ? uset_getItemCount(contractions) : 0;
    for (int32_t i = 0; i < items; ++i) {
        UChar32 start = 0;
        UChar32 end = 0;
        UChar text[64];
        status = U_ZERO_ERROR;
        const int32_t length = uset_getItem(contractions, i, &start, &end, text, 64, &status);
        auto known = [&](UChar c) {
            return c < kTableSize ? table[c].known
                                  : std::any_of(extra.begin(), extra.end(), [c](const auto& entry) {
                                        return entry.first == c;
                                    });
        };
        for (int32_t k = 1; k < length && U_SUCCESS(status) && known(text[k - 1]); ++k) {
            if (text[k] < kTableSize) {
                table[text[k]].known = false;
            }
            std::erase_if(extra, [&](const auto& entry) { return entry.first == text[k]; });
        }
    }
    uset_close(contractions);
}

// A character's weights: the secondary weights of its collation elements, and the primary
// weight as its own sort key gives it (there it is reordered by script, as the locale wants).
// Only characters with at most one primary weight qualify: several would be compressed in a
// sort key.
std::optional<CharacterWeights> weightsFromIcu(const UCollator* collator, char32_t c) {
    UChar text[2];
    int32_t length = 1;
    if (c < 0x10000) {
        text[0] = static_cast<UChar>(c);
    } else {
        text[0] = static_cast<UChar>(0xD7C0 + (c >> 10));
        text[1] = static_cast<UChar>(0xDC00 | (c & 0x3FF));
        length = 2;
    }
    UErrorCode status = U_ZERO_ERROR;
    UCollationElements* elements = ucol_openElements(collator, text, length, &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    CharacterWeights weights;
    int primaries = 0;
    bool fits = true;
    for (int32_t ce; (ce = ucol_next(elements, &status)) != UCOL_NULLORDER && U_SUCCESS(status);) {
        const auto element = static_cast<std::uint32_t>(ce);
        if ((element & 0xC0) == 0xC0) {
            continue;  // the second half of a long primary weight
        }
        primaries += (element >> 16) != 0 ? 1 : 0;
        const auto secondary = static_cast<unsigned char>(element >> 8);
        if (secondary != 0) {
            fits = fits && weights.secondaryLength < weights.secondary.size();
            if (fits) {
                weights.secondary[weights.secondaryLength++] = secondary;
            }
        }
    }
    ucol_closeElements(elements);
    // Combining marks (weights below the primary level only) attach to the letter before them,
    // so names that hold them take ICU's own keys.
    const bool combiningMark = primaries == 0 && weights.secondaryLength > 0;
    if (!fits || primaries > 1 || combiningMark || U_FAILURE(status)) {
        return std::nullopt;
    }
    std::array<std::uint8_t, 64> key{};
    const int32_t keyLength = ucol_getSortKey(collator, text, length, key.data(), key.size());
    const auto separator = std::find(key.begin(), key.begin() + std::max(keyLength, 0), 0x01);
    const auto primaryLength = static_cast<std::size_t>(separator - key.begin());
    if (keyLength <= 0 || keyLength > static_cast<int32_t>(key.size()) ||
        primaryLength > weights.primary.size()) {
        return std::nullopt;
    }
    std::copy(key.begin(), separator, weights.primary.begin());
    weights.primaryLength = static_cast<std::uint8_t>(primaryLength);
    weights.known = true;
    return weights;
}

}  // namespace

void NameCollation::Collator::buildTable() {
    if (!contextFreeSettings(collator)) {
        return;
    }
    std::vector<CharacterWeights> built(kTableSize);
    forEachTableCharacter([&](char32_t c) {
        if (const auto weights = weightsFromIcu(collator, c)) {
            if (inTable(c)) {
                built[c] = *weights;
            } else {
                extra.emplace_back(c, *weights);
            }
        }
    });
    dropContextualCharacters(collator, built, extra);
    table = std::move(built);
}

// The key from the table: the primary weight bytes of the name's characters, uncompressed.
// Primary weights never hold a byte below 02 and none is a prefix of another, so the keys
// compare as the weight sequences do. False when a character is not in the table.
bool NameCollation::Collator::appendTableKey(std::string_view name, SortKeys& keys) const {
    if (table.empty()) {
        return false;
    }
    unsigned char* const start = keys.room(name.size() * kMostPrimaryBytesPerByte);
    if (start == nullptr) {
        return false;
    }
    unsigned char* out = start;
    auto append = [&out](const CharacterWeights& weights) {
        std::memcpy(out, weights.primary.data(), weights.primary.size());
        out += weights.primaryLength;
    };
    // One pass for the names of the table's two most common kinds of character, ASCII and
    // two-byte UTF-8 below U+0800; others are read as the name's reading says.
    auto p = reinterpret_cast<const unsigned char*>(name.data());
    const auto end = p + name.size();
    bool simple = true;
    while (p < end && simple) {
        char32_t c = *p;
        if (c >= 0x80) {
            if (c >= 0xC2 && c <= 0xDF && p + 1 < end && (p[1] & 0xC0) == 0x80) {
                c = (c & 0x1F) << 6 | (p[1] & 0x3F);
                ++p;
            } else {
                simple = false;
                break;
            }
        }
        ++p;
        const CharacterWeights* weights = inTable(c) && table[c].known ? &table[c] : nullptr;
        if (weights == nullptr) {
            return false;
        }
        append(*weights);
    }
    if (!simple) {
        out = start;
        bool known = true;
        forEachNameCharacter(name, [&](char32_t c) {
            const CharacterWeights* weights = known ? weightsOf(c) : nullptr;
            if (weights == nullptr) {
                known = false;
                return;
            }
            append(*weights);
        });
        if (!known) {
            return false;
        }
    }
    keys.endKey(static_cast<std::size_t>(out - start));
    return true;
}

// Names whose primary weights are all equal: their secondary weights decide.
int NameCollation::Collator::compareSecondaries(std::string_view a, std::string_view b) const {
    std::basic_string<unsigned char> first;
    std::basic_string<unsigned char> second;
    for (auto [name, weights] : {std::pair{a, &first}, std::pair{b, &second}}) {
        forEachNameCharacter(name, [&, w = weights](char32_t c) {
            const CharacterWeights* character = weightsOf(c);
            w->append(character->secondary.data(), character->secondaryLength);
        });
    }
    return first.compare(second);
}

void NameCollation::Collator::appendIcuKey(std::string_view name, std::u16string& text,
                                           SortKeys& keys) const {
    nameToUtf16(name, text);
    for (std::size_t room = 64 + text.size() * 4;; room *= 2) {
        unsigned char* out = keys.room(room);
        if (out == nullptr) {
            keys.endKey(0);  // out of room: the name sorts by its bytes among its equals
            return;
        }
        const auto length = static_cast<std::size_t>(
            ucol_getSortKey(collator, reinterpret_cast<const UChar*>(text.data()),
                            static_cast<int32_t>(text.size()), out, static_cast<int32_t>(room)));
        if (length <= room) {
            keys.endKey(length);
            return;
        }
    }
}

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
    std::size_t nameBytes = 0;
    for (const std::string& name : names) {
        nameBytes += name.size();
    }
    // Building the table takes a few milliseconds, which pays from a few thousand names on;
    // shorter lists take ICU's keys, and a program that lists no long folder never builds it.
    constexpr std::size_t kNamesWorthATable = 2000;
    if (!m_collator->tableTried && names.size() >= kNamesWorthATable) {
        m_collator->tableTried = true;
        m_collator->buildTable();
    }
    // Keys of one kind only: the table's for every name, else ICU's for every name.
    SortKeys keys(names.size(), nameBytes * kMostPrimaryBytesPerByte);
    const bool fromTable = std::all_of(names.begin(), names.end(), [&](const std::string& name) {
        return m_collator->appendTableKey(name, keys);
    });
    if (!fromTable) {
        // ICU's keys are longer than the table's, but seldom past 8 bytes a name byte.
        keys = SortKeys(names.size(), nameBytes * 8 + names.size() * 64);
        std::u16string text;
        for (const std::string& name : names) {
            m_collator->appendIcuKey(name, text, keys);
        }
    }
    std::vector<std::uint32_t> order(names.size());
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        int comparison = keys.key(a).compare(keys.key(b));
        if (comparison == 0 && fromTable) {
            comparison = m_collator->compareSecondaries(names[a], names[b]);
        }
        return comparison != 0 ? comparison < 0 : names[a] < names[b];
    });
    permute(names, order);
}

}  // namespace plitvane
