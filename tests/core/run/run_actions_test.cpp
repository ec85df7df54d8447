#include "core/run/run_actions.h"

#include <gtest/gtest.h>

#include "scenario_name.h"

namespace plitvane {
namespace {

using test::PrintTo;

struct ActionsCase {
    std::string scenario;
    NameOptions options;
    std::string text;
};

class RunActions : public ::testing::TestWithParam<ActionsCase> {};

bool sameOptions(const NameOptions& a, const NameOptions& b) {
    return a.numbering == b.numbering && a.transliteration == b.transliteration &&
           a.translit == b.translit && a.numbers == b.numbers;
}

TEST_P(RunActions, AreWrittenAndReadBack) {
    const ActionsCase& c = GetParam();
    EXPECT_EQ(actionsText(c.options), c.text);
    EXPECT_TRUE(sameOptions(actionsFrom(c.text), c.options)) << c.text;
}

constexpr TranslitChoice kIcaoName{SchemeId::Icao, TranslitStyle::Name};

INSTANTIATE_TEST_SUITE_P(
    Journal, RunActions,
    ::testing::Values(
        // The defaults write what journals always held.
        ActionsCase{"translit", {.transliteration = true}, "translit"},
        ActionsCase{"numbers", {.numbering = true}, "numbers"},
        ActionsCase{"both", {.numbering = true, .transliteration = true}, "translit,numbers"},
        ActionsCase{"a_scheme_and_style",
                    {.numbering = true, .transliteration = true, .translit = kIcaoName},
                    "translit scheme=icao style=name,numbers"},
        ActionsCase{"numbering_settings",
                    {.numbering = true,
                     .numbers = {.start = 5,
                                 .step = 2,
                                 .width = 3,
                                 .order = ListOrder::Modified,
                                 .reverse = true}},
                    "numbers start=5 step=2 width=3 order=mtime reverse"},
        ActionsCase{"a_scheme_not_used",
                    {.numbering = true, .transliteration = false, .translit = {}},
                    "numbers"}),
    test::ScenarioName());

TEST(RunActions, WordsOfALaterVersionArePassedOver) {
    const NameOptions options = actionsFrom(
        "translit scheme=iso9 style=name colour=blue,numbers start=5 order=random "
        "width=x,sorting");
    EXPECT_TRUE(options.transliteration);
    EXPECT_TRUE(options.numbering);
    EXPECT_EQ(options.translit.scheme, SchemeId::Default);
    EXPECT_EQ(options.translit.style, TranslitStyle::Name);
    EXPECT_EQ(options.numbers, (NumberingChoice{.start = 5}));
}

}  // namespace
}  // namespace plitvane
