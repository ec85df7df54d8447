#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "core/plan/name_collation.h"
#include "names/name_text.h"
#include "platform/keyed_name_sort.h"
#include "platform/system.h"
#include "platform/windows/wtf8.h"

namespace plitvane {

namespace {

// "ru_RU.UTF-8" -> "ru-RU"; "" (the environment names none) -> the user's own locale.
std::wstring windowsLocaleName(const std::string& name) {
    std::string tag = name.substr(0, name.find_first_of(".@"));
    if (tag.empty()) {
        return {};
    }
    if (tag == "C" || tag == "POSIX") {
        return L"!invariant";
    }
    std::replace(tag.begin(), tag.end(), '_', '-');
    return wideFromWtf8(tag);
}

// Case set aside, and numbers by value ("Фото 2" before "Фото 10"), as Explorer shows files.
constexpr DWORD kKeyFlags =
    LCMAP_SORTKEY | NORM_IGNORECASE | LINGUISTIC_IGNORECASE | SORT_DIGITSASNUMBERS;

// A maker of sort keys for one thread, its UTF-16 buffer used again for every name.
// LCMapStringEx is documented to make a key into any room, and to say how much it needs.
SortKeyMaker windowsKeys(const wchar_t* locale) {
    return [locale, text = std::u16string()](std::string_view name, unsigned char* room,
                                             std::size_t size) mutable -> std::size_t {
        nameToUtf16(name, text);
        const auto* chars = reinterpret_cast<const wchar_t*>(text.data());
        const int length = static_cast<int>(text.size());
        if (length == 0) {
            return 0;
        }
        const int made =
            LCMapStringEx(locale, kKeyFlags, chars, length, reinterpret_cast<wchar_t*>(room),
                          static_cast<int>(size), nullptr, nullptr, 0);
        if (made > 0) {
            return static_cast<std::size_t>(made);
        }
        const int needed =
            LCMapStringEx(locale, kKeyFlags, chars, length, nullptr, 0, nullptr, nullptr, 0);
        return needed > 0 ? static_cast<std::size_t>(needed) : 0;
    };
}

// Names that the keys tie, in the locale's plain order (case counted).
TieBreak plainTieBreak(const wchar_t* locale) {
    return [locale](std::string_view a, std::string_view b) {
        const std::u16string first = nameToUtf16(a);
        const std::u16string second = nameToUtf16(b);
        const int result = CompareStringEx(
            locale, 0, reinterpret_cast<const wchar_t*>(first.data()),
            static_cast<int>(first.size()), reinterpret_cast<const wchar_t*>(second.data()),
            static_cast<int>(second.size()), nullptr, nullptr, 0);
        return result == 0 ? 0 : result - CSTR_EQUAL;
    };
}

class WindowsNameCollation final : public NameCollation {
  public:
    explicit WindowsNameCollation(const std::string& localeName);

    using NameCollation::sort;
    void sort(std::vector<std::string>& names, const SortKeysAhead* ahead) const override;
    void addKeys(std::span<const std::string_view> names, SortKeysAhead& keys) const override;
    void rankKeys(SortKeysAhead& keys) const override;

  private:
    const wchar_t* localeName() const {
        return m_locale == L"!invariant" ? LOCALE_NAME_INVARIANT : m_locale.c_str();
    }

    std::wstring m_locale;  // a locale's name, or "!invariant"
};

WindowsNameCollation::WindowsNameCollation(const std::string& localeName)
    : m_locale(windowsLocaleName(localeName)) {
    if (!m_locale.empty() && m_locale != L"!invariant" &&
        IsValidLocaleName(m_locale.c_str()) == FALSE) {
        m_locale.clear();
    }
    if (m_locale.empty()) {
        // The user's locale by its name, looked up once rather than at every key.
        wchar_t user[LOCALE_NAME_MAX_LENGTH] = {};
        m_locale = GetUserDefaultLocaleName(user, LOCALE_NAME_MAX_LENGTH) > 0
                       ? std::wstring(user)
                       : std::wstring(L"!invariant");
    }
}

void WindowsNameCollation::sort(std::vector<std::string>& names, const SortKeysAhead* ahead) const {
    const wchar_t* locale = localeName();
    const SortKeyMaker mine = windowsKeys(locale);
    const SortKeyMaker helpers = windowsKeys(locale);
    sortByKeys(names, mine, &helpers, plainTieBreak(locale), ahead);
}

// LCMapStringEx keeps no state between calls: any thread may make keys.
void WindowsNameCollation::addKeys(std::span<const std::string_view> names,
                                   SortKeysAhead& keys) const {
    addSortKeys(names, windowsKeys(localeName()), keys);
}

void WindowsNameCollation::rankKeys(SortKeysAhead& keys) const {
    rankSortKeys(keys, plainTieBreak(localeName()));
}

}  // namespace

std::unique_ptr<NameCollation> makeNameCollation(const std::string& localeName) {
    return std::make_unique<WindowsNameCollation>(localeName);
}

// Windows keeps no collation in the environment: the user's locale orders the list.
std::string collationLocaleFromEnvironment() {
    return {};
}

}  // namespace plitvane
