#include "core/messages/language_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/messages/built_in_catalogues.h"
#include "scenario_name.h"

namespace plitvane {
namespace {

struct LanguageCase {
    std::string scenario;
    LocaleSettings settings;
    std::vector<std::string> languages;
    std::string_view shownForGo;  // what the catalogue chosen says for "Go!"
};

class MessageLanguages : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(MessageLanguages, FollowTheEnvironmentAsGettextDoes) {
    const LanguageCase& c = GetParam();
    const std::vector<std::string> languages = messageLanguages(c.settings);
    EXPECT_EQ(languages, c.languages);
    EXPECT_EQ(catalogueFor(languages).tr("Go!"), c.shownForGo);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, MessageLanguages,
    ::testing::Values(
        LanguageCase{"nothing_set_is_c", {}, {"en"}, "Go!"},
        LanguageCase{"lang", {.lang = "ru_RU.UTF-8"}, {"ru_RU", "ru", "en"}, "Поехали!"},
        LanguageCase{"lc_messages_over_lang",
                     {.lcMessages = "ru_UA.UTF-8", .lang = "en_GB.UTF-8"},
                     {"ru_UA", "ru", "en"},
                     "Поехали!"},
        LanguageCase{
            "lc_all_over_both", {.lcAll = "C.UTF-8", .lcMessages = "ru_RU.UTF-8"}, {"en"}, "Go!"},
        // The C locale speaks English whatever LANGUAGE asks for, as gettext does.
        LanguageCase{"language_list_in_c", {.languageList = "ru", .lang = "C"}, {"en"}, "Go!"},
        LanguageCase{"language_list_first",
                     {.languageList = "de:ru", .lang = "en_US.UTF-8"},
                     {"de", "ru", "en"},
                     "Поехали!"},
        // English asked for first ends the list: a later language never wins over it.
        LanguageCase{"english_first_in_the_list",
                     {.languageList = "en:ru", .lang = "ru_RU.UTF-8"},
                     {"en"},
                     "Go!"},
        LanguageCase{"a_language_without_catalogue",
                     {.lang = "de_DE.UTF-8@euro"},
                     {"de_DE", "de", "en"},
                     "Go!"},
        // Windows names the user's language with a hyphen when no variable is set.
        LanguageCase{"windows_system_language",
                     {.systemLanguage = "ru-RU"},
                     {"ru_RU", "ru", "en"},
                     "Поехали!"},
        LanguageCase{
            "variables_over_the_system", {.lang = "C", .systemLanguage = "ru-RU"}, {"en"}, "Go!"}),
    test::ScenarioName());

}  // namespace
}  // namespace plitvane
