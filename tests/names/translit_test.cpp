#include "names/translit.h"

#include <gtest/gtest.h>

#include "scenario_name.h"

#include "iconv_reference.h"

namespace plitvane {
namespace {

using test::PrintTo;

struct TranslitCase {
    const char* scenario;
    std::string input;
    std::string expected;
};

class TranslitTable : public ::testing::TestWithParam<TranslitCase> {};

TEST_P(TranslitTable, GivesTheSlug) {
    EXPECT_EQ(Translit(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, TranslitTable,
    ::testing::Values(
        TranslitCase{"empty", "", ""},
        TranslitCase{"words", "Красивая картинка", "krasivaya-kartinka"},
        TranslitCase{"capitals", "ЁЖИК", "ezhik"},
        TranslitCase{"hard_sign_in_word", "Объём", "obem"},
        TranslitCase{"hard_sign_in_word_2", "Подъезд", "podezd"},
        TranslitCase{"shch", "Щука", "schuka"}, TranslitCase{"short_i", "Чай", "chaj"},
        TranslitCase{"yu", "Юла", "yula"}, TranslitCase{"e_reverse", "Эхо", "eho"},
        TranslitCase{"ts", "Цирк", "cirk"}, TranslitCase{"soft_sign_in_word", "Семья", "semya"},
        TranslitCase{"digits", "Высота 100м", "vysota-100m"},
        TranslitCase{"latin_capitals", "Photo ABC", "photo-abc"},
        TranslitCase{"underscore_and_digits", "IMG_0001", "img-0001"},
        TranslitCase{"two_spaces_closing_bracket", "Мой  файл (копия)", "moj-fajl-kopiya-"},
        TranslitCase{"em_dash", "Дом—сад", "dom-sad"},
        TranslitCase{"lone_soft_sign_between_spaces", "буква ь в конце", "bukva--v-konce"},
        TranslitCase{"leading_hard_sign_and_hyphen", "ъ-файл", "-fajl"},
        TranslitCase{"soft_space_soft", "ь ь", "-"},
        TranslitCase{"ukrainian_letter_is_separator", "Київ", "ki-v"},
        TranslitCase{"only_hyphens", "---", ""},
        TranslitCase{"number_text_in_front", "05 Красивая картинка", "05-krasivaya-kartinka"},
        TranslitCase{"leading_separators", "  _Лето", "leto"},
        TranslitCase{"trailing_space", "Лето ", "leto-"},
        TranslitCase{"whole_alphabet",
                     "абвгдеёжзийклмнопрстуфхцчшщъыьэюя АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ",
                     "abvgdeezhzijklmnoprstufhcchshschyeyuya-"
                     "abvgdeezhzijklmnoprstufhcchshschyeyuya"},
        TranslitCase{"latin_qwx_kept", "Quiz WAX", "quiz-wax"},
        TranslitCase{"other_scripts_are_separators", "x Ελλάδα日本 y", "x-y"},
        TranslitCase{"control_and_nbsp", "а\tб\u00A0в", "a-b-v"},
        // Decomposed letters, as macOS stores them: и + combining breve, е + diaeresis.
        TranslitCase{"decomposed_short_i", "Чаи\u0306", "chaj"},
        TranslitCase{"decomposed_yo", "Е\u0308лка", "elka"},
        TranslitCase{"accented_latin_is_separator", "Caf\u0065\u0301 b", "caf-b"},
        TranslitCase{"uncomposable_mark_is_separator", "ж\u0301b", "zh-b"},
        // Legacy single-byte names: the bytes read as Windows-1251.
        TranslitCase{"cp1251_words", test::cp1251("Красивая картинка"), "krasivaya-kartinka"},
        TranslitCase{"cp1251_yo_and_signs", test::cp1251("Объём Ёлка Семья"), "obem-elka-semya"},
        TranslitCase{"cp1251_punctuation", test::cp1251("Дом—сад «№1»"), "dom-sad-1-"},
        TranslitCase{"cp1251_ukrainian", test::cp1251("Київ"), "ki-v"},
        TranslitCase{"invalid_utf8_byte", "abc\xFF", "abcya"},
        TranslitCase{"truncated_utf8_sequence", "ab\xD0", "abr"},
        TranslitCase{"overlong_slash", "a\xC0\xAF", "aa-"}),
    test::ScenarioName());

TEST(Translit, LongNamesTakeTheHeapPathAndKeepTheRule) {
    std::string input;
    std::string expected;
    for (int i = 0; i < 200; ++i) {
        input += "Щука ";
        expected += "schuka-";
    }
    EXPECT_EQ(Translit(input), expected);
    EXPECT_EQ(Translit(test::cp1251(input)), expected);
}

}  // namespace
}  // namespace plitvane

namespace plitvane {
namespace {

// The character classes by Windows-1251 code, as ranges: every code of the page, read from
// legacy bytes and from UTF-8, between two letters.
std::string expectedBetweenLetters(int code) {
    const bool digit = code >= '0' && code <= '9';
    const bool small = code >= 'a' && code <= 'z';
    const bool capital = code >= 'A' && code <= 'Z';
    const bool russian = code == 168 || code == 184 || code >= 192;
    if (digit || small) {
        return std::string("x") + static_cast<char>(code) + "y";
    }
    if (capital) {
        return std::string("x") + static_cast<char>(code + 32) + "y";
    }
    if (russian) {
        static const char* const kPieces[32] = {
            "a", "b", "v", "g", "d", "e", "zh", "z",  "i",  "j",   "k", "l", "m", "n", "o",  "p",
            "r", "s", "t", "u", "f", "h", "c",  "ch", "sh", "sch", "",  "y", "",  "e", "yu", "ya"};
        const char* piece = (code == 168 || code == 184) ? "e" : kPieces[(code - 192) % 32];
        return std::string("x") + piece + "y";
    }
    return "x-y";
}

TEST(TranslitClasses, EveryCodeOfThePageInBothEncodings) {
    for (int code = 1; code < 256; ++code) {
        if (code == 0x98) {
            continue;  // unassigned in the code page
        }
        const std::string legacy = std::string("x") + static_cast<char>(code) + "y";
        const std::string utf8 = test::iconvConvert(legacy, "CP1251", "UTF-8");
        EXPECT_EQ(Translit(utf8), expectedBetweenLetters(code)) << "code " << code;
        if (code >= 0x80) {
            EXPECT_EQ(Translit(legacy), expectedBetweenLetters(code)) << "legacy code " << code;
        }
    }
}

}  // namespace
}  // namespace plitvane
