#include <unicode/ucol.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/plan/name_collation.h"
#include "names/name_text.h"
#include "platform/keyed_name_sort.h"
#include "platform/system.h"

namespace plitvane {

namespace {

// "ru_RU.UTF-8@euro" -> "ru_RU"; the C locale -> the root rules.
std::string icuLocaleName(const std::string& posixName) {
    // Without a dot or an at sign the whole name is kept. "C.UTF-8" is cut to "C" and so becomes
    // the empty name, which ICU takes as the root rules.
    std::string name = posixName.substr(0, posixName.find_first_of(".@"));
    if (name == "C" || name == "POSIX") {
        return {};
    }
    return name;
}

// A maker of ICU sort keys (ucol_getSortKey, documented to say the room it needs).
SortKeyMaker icuKeys(const UCollator* collator) {
    // The lambda keeps its UTF-16 buffer between calls to spare an allocation per name. That makes
    // a maker stateful, so two threads must not share one.
    return [collator, text = std::u16string()](std::string_view name, unsigned char* room,
                                               std::size_t size) mutable -> std::size_t {
        nameToUtf16(name, text);
        const int32_t needed =
            ucol_getSortKey(collator, reinterpret_cast<const UChar*>(text.data()),
                            static_cast<int32_t>(text.size()), room, static_cast<int32_t>(size));
        // The result can exceed `size`: the key did not fit then, and the caller needs that much
        // room. 0 means that ICU made no key.
        return needed > 0 ? static_cast<std::size_t>(needed) : 0;
    };
}

// ICU's comparison of two names with the plain rules (digits as characters, case counted).
int plainComparison(const UCollator* plain, std::string_view a, std::string_view b) {
    const std::u16string first = nameToUtf16(a);
    const std::u16string second = nameToUtf16(b);
    return ucol_strcoll(
        plain, reinterpret_cast<const UChar*>(first.data()), static_cast<int32_t>(first.size()),
        reinterpret_cast<const UChar*>(second.data()), static_cast<int32_t>(second.size()));
}

// Names that the list's keys tie, in the plain rules' order (none: their bytes decide).
TieBreak plainTieBreak(const UCollator* plain) {
    return [plain](std::string_view a, std::string_view b) {
        return plain != nullptr ? plainComparison(plain, a, b) : 0;
    };
}

class IcuNameCollation final : public NameCollation {
  public:
    explicit IcuNameCollation(const std::string& localeName);
    ~IcuNameCollation() override;
    IcuNameCollation(const IcuNameCollation&) = delete;
    IcuNameCollation& operator=(const IcuNameCollation&) = delete;

    using NameCollation::sort;
    void sort(std::vector<std::string>& names, const SortKeysAhead* ahead) const override;
    void addKeys(std::span<const std::string_view> names, SortKeysAhead& keys) const override;
    void rankKeys(SortKeysAhead& keys) const override;

  private:
    struct Collator {
        UCollator* collator = nullptr;  // the list's order: case set aside, numbers by value
        UCollator* plain = nullptr;     // for names that it ties: the locale's plain rules
    };
    std::unique_ptr<Collator> m_collator;
};

IcuNameCollation::IcuNameCollation(const std::string& localeName)
    : m_collator(std::make_unique<Collator>()) {
    UErrorCode status = U_ZERO_ERROR;
    m_collator->collator = ucol_open(icuLocaleName(localeName).c_str(), &status);
    if (U_FAILURE(status)) {
        // ICU calls do nothing when handed a failed status, so it has to be reset before the
        // second try.
        status = U_ZERO_ERROR;
        m_collator->collator = ucol_open("", &status);
    }
    if (m_collator->collator != nullptr) {
        // Cloned before the attributes below are set, so that this one keeps the locale's own
        // strength and treats digits as characters.
        m_collator->plain = ucol_clone(m_collator->collator, &status);
        if (U_FAILURE(status)) {
            m_collator->plain = nullptr;
        }
        // As file managers show files: "Фото 2" before "Фото 10".
        ucol_setAttribute(m_collator->collator, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
        // Secondary strength still tells accents apart: "e" and "é" differ, "a" and "A" tie.
        ucol_setStrength(m_collator->collator, UCOL_SECONDARY);
    }
}

IcuNameCollation::~IcuNameCollation() {
    for (UCollator* collator : {m_collator->collator, m_collator->plain}) {
        if (collator != nullptr) {
            ucol_close(collator);
        }
    }
}

void IcuNameCollation::sort(std::vector<std::string>& names, const SortKeysAhead* ahead) const {
    if (m_collator->collator == nullptr) {
        std::sort(names.begin(), names.end());
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    UCollator* clone = names.size() >= kNamesWorthASecondThread
                           ? ucol_clone(m_collator->collator, &status)
                           : nullptr;
    if (clone != nullptr && U_FAILURE(status)) {
        ucol_close(clone);
        clone = nullptr;
    }
    const SortKeyMaker mine = icuKeys(m_collator->collator);
    const SortKeyMaker helpers = icuKeys(clone);
    sortByKeys(names, mine, clone != nullptr ? &helpers : nullptr, plainTieBreak(m_collator->plain),
               ahead);
    if (clone != nullptr) {
        ucol_close(clone);
    }
}

// Like addKeys, on a clone of the plain rules. Without a collator there are no keys to rank.
void IcuNameCollation::rankKeys(SortKeysAhead& keys) const {
    if (m_collator->collator == nullptr) {
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    UCollator* plain =
        m_collator->plain != nullptr ? ucol_clone(m_collator->plain, &status) : nullptr;
    if (plain != nullptr && U_FAILURE(status)) {
        ucol_close(plain);
        return;  // a tie broken otherwise than the sort breaks it would misplace names
    }
    rankSortKeys(keys, plainTieBreak(plain));
    if (plain != nullptr) {
        ucol_close(plain);
    }
}

// A collator is used by one thread at a time: this one works on a clone of its own. Without a
// collator there are no keys: the sort orders by bytes.
void IcuNameCollation::addKeys(std::span<const std::string_view> names, SortKeysAhead& keys) const {
    if (m_collator->collator == nullptr) {
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    UCollator* clone = ucol_clone(m_collator->collator, &status);
    if (clone != nullptr && U_SUCCESS(status)) {
        addSortKeys(names, icuKeys(clone), keys);
    }
    if (clone != nullptr) {
        ucol_close(clone);
    }
}

}  // namespace

std::unique_ptr<NameCollation> makeNameCollation(const std::string& localeName) {
    return std::make_unique<IcuNameCollation>(localeName);
}

// The first variable that is set and not empty wins, in the order POSIX gives them: with LC_ALL=""
// and LC_COLLATE="de_DE.UTF-8" the result is "de_DE.UTF-8". An empty result leads to the root
// rules.
std::string collationLocaleFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

}  // namespace plitvane
