#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "scenario_name.h"
#include "scratch_folder.h"

#include "cli_test_support.h"

namespace plitvane {
namespace {

using test::runCli;

struct LanguageCase {
    const char* scenario;
    const char* language;  // LANGUAGE
    const char* all;       // LC_ALL
    const char* messages;  // LC_MESSAGES
    const char* lang;      // LANG
    std::string usage;     // how the help begins
    std::string noMethod;  // the whole line for a run without a method
};

// The environment of one row, and back as it was after it.
class LanguageEnvironment {
  public:
    explicit LanguageEnvironment(const LanguageCase& c) {
        for (const auto& [name, value] : {std::pair{"LANGUAGE", c.language},
                                          {"LC_ALL", c.all},
                                          {"LC_MESSAGES", c.messages},
                                          {"LANG", c.lang}}) {
            const char* old = std::getenv(name);
            m_saved.emplace_back(name,
                                 old != nullptr ? std::optional<std::string>(old) : std::nullopt);
            setenv(name, value, 1);
        }
    }
    ~LanguageEnvironment() {
        for (const auto& [name, value] : m_saved) {
            if (value) {
                setenv(name, value->c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }

  private:
    std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

class CliLanguage : public ::testing::TestWithParam<LanguageCase> {};

// Help, usage errors and the run's own messages speak one language, the one the locale asks
// for.
TEST_P(CliLanguage, TheWholeCommandLineSpeaksTheLocalesLanguage) {
    const LanguageCase& c = GetParam();
    const LanguageEnvironment environment(c);
    test::ScratchFolder folder;
    folder.write("Щука.txt", "pike");

    EXPECT_EQ(runCli({"--help"}).out.rfind(c.usage, 0), 0u);
    const test::CliResult refused = runCli({"run", "-T", "--yes", folder.path()});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err, "plitvane-cli: " + c.noMethod + "\n");
    EXPECT_EQ(folder.contents(), (std::map<std::string, std::string>{{"Щука.txt", "pike"}}));
}

const std::string kRussianNoMethod =
    "Вначале надо выбрать способ - копировать или просто переименовывать. (-r: "
    "переименовать, -c: копировать)";
const std::string kEnglishNoMethod =
    "First choose a method: copy, or just rename. (-r: rename, -c: copy)";

INSTANTIATE_TEST_SUITE_P(
    Locales, CliLanguage,
    ::testing::Values(LanguageCase{"russian_locale", "", "", "", "ru_RU.UTF-8",
                                   "Использование:", kRussianNoMethod},
                      LanguageCase{"c_locale", "", "", "", "C.UTF-8", "Usage:", kEnglishNoMethod},
                      LanguageCase{"english_locale", "", "", "", "en_US.UTF-8",
                                   "Usage:", kEnglishNoMethod},
                      LanguageCase{"language_without_catalogue", "", "", "", "de_DE.UTF-8",
                                   "Usage:", kEnglishNoMethod},
                      LanguageCase{"messages_alone_russian", "", "", "ru_RU.UTF-8", "C.UTF-8",
                                   "Использование:", kRussianNoMethod},
                      LanguageCase{"lc_all_over_the_rest", "", "C.UTF-8", "ru_RU.UTF-8",
                                   "ru_RU.UTF-8", "Usage:", kEnglishNoMethod},
                      LanguageCase{"language_list_over_lang", "ru", "", "", "en_US.UTF-8",
                                   "Использование:", kRussianNoMethod}),
    test::ScenarioName());

}  // namespace
}  // namespace plitvane
