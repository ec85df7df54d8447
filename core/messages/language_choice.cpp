#include "core/messages/language_choice.h"

#include <string_view>

namespace plitvane {

namespace {

// "ru_RU.UTF-8@euro" → "ru_RU"; "ru-RU" (as Windows writes it) → "ru_RU".
std::string languageOf(std::string_view locale) {
    std::string language(locale.substr(0, locale.find_first_of(".@")));
    for (char& c : language) {
        if (c == '-') {
            c = '_';
        }
    }
    return language;
}

bool isEnglish(std::string_view language) {
    return language == "C" || language == "POSIX" || language == "en" ||
           language.starts_with("en_");
}

// Adds "ru_RU" and then "ru"; true where the list ends there.
bool add(std::vector<std::string>& languages, std::string_view locale) {
    const std::string language = languageOf(locale);
    if (language.empty()) {
        return false;
    }
    if (isEnglish(language)) {
        languages.emplace_back("en");
        return true;
    }
    languages.push_back(language);
    if (const std::size_t cut = language.find('_'); cut != std::string::npos) {
        languages.push_back(language.substr(0, cut));
    }
    return false;
}

}  // namespace

std::vector<std::string> messageLanguages(const LocaleSettings& settings) {
    std::string_view locale = settings.lcAll;
    if (locale.empty()) {
        locale = settings.lcMessages;
    }
    if (locale.empty()) {
        locale = settings.lang;
    }
    if (locale.empty()) {
        locale = settings.systemLanguage;
    }
    std::vector<std::string> languages;
    // As gettext does: the C locale speaks English whatever LANGUAGE says.
    const std::string language = languageOf(locale);
    if (language.empty() || language == "C" || language == "POSIX") {
        languages.emplace_back("en");
        return languages;
    }
    std::string_view list = settings.languageList;
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        if (add(languages, list.substr(0, colon))) {
            return languages;
        }
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    add(languages, locale);
    if (languages.empty() || languages.back() != "en") {
        languages.emplace_back("en");
    }
    return languages;
}

}  // namespace plitvane
