#include <unicode/ucol.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include "batch/name_collation.h"
#include "names/name_text.h"

namespace plitvane {

struct NameCollation::Collator {
    UCollator* collator = nullptr;
};

namespace {

// "ru_RU.UTF-8@euro" -> "ru_RU"; the C locale -> the root rules.
std::string icuLocaleName(const std::string& posixName) {
    std::string name = posixName.substr(0, posixName.find_first_of(".@"));
    if (name == "C" || name == "POSIX") {
        return {};
    }
    return name;
}

// Sort keys of all names, end to end in one buffer, so that sorting compares bytes only.
struct SortKeys {
    std::vector<unsigned char> bytes;
    std::vector<std::size_t> offsets;  // key i spans offsets[i] to offsets[i + 1]

    std::string_view key(std::size_t i) const {
        return {reinterpret_cast<const char*>(bytes.data()) + offsets[i],
                offsets[i + 1] - offsets[i]};
    }
};

SortKeys makeSortKeys(UCollator* collator, const std::vector<std::string>& names) {
    SortKeys keys;
    keys.offsets.reserve(names.size() + 1);
    keys.offsets.push_back(0);
    keys.bytes.resize(names.size() * 24 + 64);
    std::u16string text;
    for (const std::string& name : names) {
        nameToUtf16(name, text);
        const std::size_t start = keys.offsets.back();
        for (;;) {
            const std::size_t room = keys.bytes.size() - start;
            const auto length = static_cast<std::size_t>(
                ucol_getSortKey(collator, text.data(), static_cast<int32_t>(text.size()),
                                keys.bytes.data() + start, static_cast<int32_t>(room)));
            if (length <= room) {
                keys.offsets.push_back(start + length);
                break;
            }
            keys.bytes.resize(std::max(keys.bytes.size() * 2, start + length));
        }
    }
    return keys;
}

}  // namespace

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
    const SortKeys keys = makeSortKeys(m_collator->collator, names);
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int byKey = keys.key(a).compare(keys.key(b));
        return byKey != 0 ? byKey < 0 : names[a] < names[b];
    });
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (const std::size_t i : order) {
        sorted.push_back(std::move(names[i]));
    }
    names = std::move(sorted);
}

}  // namespace plitvane
