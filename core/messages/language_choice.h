#pragma once

#include <string>
#include <vector>

namespace plitvane {

/// What the user's environment says about the language of messages, as gettext reads it: the
/// LANGUAGE list, LC_ALL, LC_MESSAGES and LANG, and where none of the three is set, the
/// system's own language ("ru-RU" on Windows; empty on POSIX, where that means "C").
struct LocaleSettings {
    std::string languageList = {};
    std::string lcAll = {};
    std::string lcMessages = {};
    std::string lang = {};
    std::string systemLanguage = {};
};

/// The languages to look for a catalogue in, best first, each as "ru_RU" then "ru"; "en" ends
/// the list where English is asked for (the "C" locale among them), so that a later language
/// never wins over it.
std::vector<std::string> messageLanguages(const LocaleSettings& settings);

}  // namespace plitvane
