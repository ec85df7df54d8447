#include "names/compose_new_name.h"

#include <gtest/gtest.h>

#include "scenario_name.h"

#include "iconv_reference.h"

namespace plitvane {
namespace {

using test::PrintTo;

struct ComposeCase {
    const char* scenario;
    std::string listed;
    std::int64_t index;
    int width;
    NameOptions options;
    std::string expected;
};

constexpr NameOptions kTranslit{.numbering = false, .transliteration = true};
constexpr NameOptions kNumbers{.numbering = true, .transliteration = false};
constexpr NameOptions kBoth{.numbering = true, .transliteration = true};
constexpr NameOptions kNeither{};

class ComposeNewNameTable : public ::testing::TestWithParam<ComposeCase> {};

TEST_P(ComposeNewNameTable, ComposesTheNewName) {
    const ComposeCase& c = GetParam();
    EXPECT_EQ(ComposeNewName(c.listed, c.index, c.width, c.options), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ComposeNewNameTable,
    ::testing::Values(
        ComposeCase{"hint_example", "Красивая картинка.jpg", 0, 1, kTranslit,
                    "krasivaya-kartinka.jpg"},
        ComposeCase{"numbers_only", "Красивая картинка.jpg", 4, 2, kNumbers,
                    "05 Красивая картинка.jpg"},
        ComposeCase{"both", "Красивая картинка.jpg", 4, 2, kBoth, "05-krasivaya-kartinka.jpg"},
        ComposeCase{"both_width_3", "Семья.jpg", 11, 3, kBoth, "012-semya.jpg"},
        ComposeCase{"inner_dots", "Отчёт.2010.01.doc", 0, 1, kTranslit, "otchet-2010-01.doc"},
        ComposeCase{"neither", "Фото.jpg", 3, 1, kNeither, "Фото.jpg"},
        ComposeCase{"no_extension_translit", "README", 0, 2, kTranslit, "readme"},
        ComposeCase{"no_extension_numbers", "README", 0, 2, kNumbers, "01 README"},
        ComposeCase{"no_extension_both", "README", 0, 2, kBoth, "01-readme"},
        ComposeCase{"dot_first_translit", ".htaccess", 2, 1, kTranslit, ".htaccess"},
        ComposeCase{"dot_first_numbers", ".htaccess", 2, 1, kNumbers, "3 .htaccess"},
        ComposeCase{"dot_first_both", ".htaccess", 2, 1, kBoth, "3-.htaccess"},
        ComposeCase{"ends_in_dot", "Заметки.", 0, 1, kTranslit, "zametki."},
        ComposeCase{"several_dots", "Письмо.tar.gz", 0, 1, kTranslit, "pismo-tar.gz"},
        ComposeCase{"extension_case_kept", "Фото.JPG", 0, 1, kTranslit, "foto.JPG"},
        ComposeCase{"cyrillic_extension_kept", "Файл.ДОК", 0, 1, kTranslit, "fajl.ДОК"},
        ComposeCase{"punctuation_before_dot", "Привет, мир!.txt", 0, 1, kTranslit,
                    "privet-mir-.txt"},
        ComposeCase{"leading_separators_translit", "  _Лето.jpg", 0, 1, kTranslit, "leto.jpg"},
        ComposeCase{"leading_separators_both", "  _Лето.jpg", 0, 1, kBoth, "1-leto.jpg"},
        ComposeCase{"empty_translit", "", 0, 1, kTranslit, ""},
        ComposeCase{"empty_numbers", "", 0, 1, kNumbers, "1 "},
        ComposeCase{"empty_both", "", 0, 1, kBoth, "1-"},
        ComposeCase{"only_hyphens", "---", 0, 1, kTranslit, ""},
        ComposeCase{"million_files", "a.txt", 999999, 7, kBoth, "1000000-a.txt"},
        // A legacy name keeps its extension's own bytes; only the base is transliterated.
        ComposeCase{"legacy_name", test::cp1251("Отчёт.ДОК"), 0, 1, kTranslit,
                    "otchet" + test::cp1251(".ДОК")},
        ComposeCase{"decomposed_name", "Чаи\u0306.txt", 0, 1, kTranslit, "chaj.txt"}),
    test::ScenarioName());

constexpr NameOptions kIcaoName{
    .numbering = false, .transliteration = true, .translit = {SchemeId::Icao, TranslitStyle::Name}};
constexpr NameOptions kIcaoNameNumbered{
    .numbering = true, .transliteration = true, .translit = {SchemeId::Icao, TranslitStyle::Name}};
constexpr NameOptions kUkrainianSlugNumbered{
    .numbering = true,
    .transliteration = true,
    .translit = {SchemeId::Ukrainian, TranslitStyle::Slug}};

// A scheme and a style write the base alone: the number stands before it, the extension after.
INSTANTIATE_TEST_SUITE_P(Schemes, ComposeNewNameTable,
                         ::testing::Values(ComposeCase{"name_style", "Юлия Щеглова.pdf", 0, 1,
                                                       kIcaoName, "Iuliia Shcheglova.pdf"},
                                           ComposeCase{"name_style_numbered", "Юлия Щеглова.pdf", 4,
                                                       2, kIcaoNameNumbered,
                                                       "05 Iuliia Shcheglova.pdf"},
                                           ComposeCase{"name_style_keeps_the_extension", "Фото.ДОК",
                                                       0, 1, kIcaoName, "Foto.ДОК"},
                                           ComposeCase{"scheme_slug_numbered", "Київ.JPG", 4, 2,
                                                       kUkrainianSlugNumbered, "05-kyiv.JPG"}),
                         test::ScenarioName());

TEST(ComposeNewName, TheNumberDependsOnIndexAndWidthAloneAndCoversEveryWidth) {
    const std::pair<int, int> listSizes[] = {{9, 1}, {10, 2}, {99, 2}, {100, 3}};
    for (const auto& [count, width] : listSizes) {
        for (int i = 0; i < count; ++i) {
            const std::string name = ComposeNewName("x", i, width, kNumbers);
            ASSERT_EQ(name.size(), static_cast<std::size_t>(width) + 2) << name;
            ASSERT_EQ(std::stoi(name.substr(0, width)), i + 1);
            ASSERT_EQ(ComposeNewName("другое имя", i, width, kNumbers).substr(0, width),
                      name.substr(0, width));
        }
    }
    EXPECT_EQ(ComposeNewName("x", 0, 6, kNumbers), "000001 x");
    EXPECT_EQ(ComposeNewName("x", 999998, 6, kNumbers), "999999 x");
}

}  // namespace
}  // namespace plitvane
