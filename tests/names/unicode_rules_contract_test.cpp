// The name rules' Unicode rules as every system must give them (ICU on Linux, Windows' own
// functions there): composition, and the case keys by which a file system takes two names for one.
#include <gtest/gtest.h>

#include "core/plan/target_folder.h"
#include "names/cp1251.h"
#include "names/name_case.h"
#include "names/translit.h"
#include "names/unicode_rules.h"
#include "names/utf8.h"
#include "scenario_name.h"

namespace plitvane {
namespace {

using test::PrintTo;

struct ComposeCase {
    std::string scenario;
    std::string text;
    bool changes;
    std::string composed;
};

class UnicodeRulesCompose : public testing::TestWithParam<ComposeCase> {};

TEST_P(UnicodeRulesCompose, DecomposedTextIsComposedAndComposedTextLeftAlone) {
    const ComposeCase& c = GetParam();
    std::string composed = "untouched";
    EXPECT_EQ(composeUtf8IfNeeded(c.text, composed), c.changes);
    EXPECT_EQ(composed, c.changes ? c.composed : "untouched");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UnicodeRulesCompose,
    testing::Values(ComposeCase{"short_i_decomposed", "\xD0\xB8\xCC\x86", true, "й"},
                    ComposeCase{"yo_decomposed_in_a_word", "\xD0\x95\xCC\x88лка", true, "Ёлка"},
                    ComposeCase{"latin_e_acute", "cafe\xCC\x81.txt", true, "café.txt"},
                    ComposeCase{"composed_already", "Ёлка.txt", false, ""},
                    ComposeCase{"ascii", "photo.jpg", false, ""}),
    test::ScenarioName());

TEST(UnicodeRulesTranslit, DecomposedNamesTransliterateAsComposedOnes) {
    EXPECT_EQ(Translit("\xD0\x95\xCC\x88лка \xD0\xB8\xCC\x86"), Translit("Ёлка й"));
}

struct CaseKeyCase {
    std::string scenario;
    std::string a;
    std::string b;
    bool same;
};

class UnicodeRulesCaseKeys : public testing::TestWithParam<CaseKeyCase> {};

// Keys equal exactly where NTFS and FAT take the two names for one.
TEST_P(UnicodeRulesCaseKeys, NamesThatDifferInCaseOnlyShareAKey) {
    const CaseKeyCase& c = GetParam();
    const NameComparison comparison(true);
    std::string first;
    std::string second;
    EXPECT_EQ(comparison.key(c.a, first) == comparison.key(c.b, second), c.same);
}

INSTANTIATE_TEST_SUITE_P(Names, UnicodeRulesCaseKeys,
                         testing::Values(CaseKeyCase{"latin", "Photo.JPG", "photo.jpg", true},
                                         CaseKeyCase{"cyrillic", "ФОТО Ёлки.txt", "фото ёлки.txt",
                                                     true},
                                         CaseKeyCase{"greek", "ΑΒΓ", "αβγ", true},
                                         CaseKeyCase{"different_letters", "Фото", "Фата", false},
                                         CaseKeyCase{"e_and_yo_differ", "ель", "ёль", false},
                                         CaseKeyCase{"beyond_the_plane_kept", "a\xF0\x9F\x98\x80",
                                                     "A\xF0\x9F\x98\x80", true}),
                         test::ScenarioName());

// A key folds each character as the system's rules fold it alone, whatever the length of its
// UTF-8 bytes (one, two, three: either side of the edges at U+0080 and U+0800), and a legacy
// name by its Windows-1251 reading.
TEST(UnicodeRulesCaseKeys, EachCharacterOfAKeyIsItsFold) {
    for (char32_t c = 1; c < 0x1100; ++c) {
        std::string name = "Q";
        appendUtf8(name, c);
        std::string expected;
        appendUtf8(expected, foldCase(U'Q'));
        appendUtf8(expected, foldCase(c));
        ASSERT_EQ(caseFoldedUtf8(name), expected) << "U+" << std::hex << static_cast<int>(c);
    }
    std::string legacy;
    for (const int byte : {0xC0, 0xE1, 0xA8, 0x41}) {
        appendUtf8(legacy, foldCase(cp1251ToUnicode(static_cast<unsigned char>(byte))));
    }
    EXPECT_EQ(caseFoldedUtf8("\xC0\xE1\xA8\x41"), legacy);
}

// One room serves key after key: each holds that name's key alone.
TEST(UnicodeRulesCaseKeys, ARoomUsedAgainHoldsTheLastKeyOnly) {
    const NameComparison comparison(true);
    std::string room;
    comparison.key("Длинное имя файла.txt", room);
    EXPECT_EQ(comparison.key("Ёж.TXT", room), caseFoldedUtf8("ёж.txt"));
}

}  // namespace
}  // namespace plitvane
