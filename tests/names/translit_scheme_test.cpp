#include "names/translit_scheme.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "names/translit.h"
#include "names/translit_scheme_data.h"
#include "names/translit_slug_automaton.h"
#include "scenario_name.h"

namespace plitvane {
namespace {

using test::PrintTo;

constexpr TranslitStyle kName = TranslitStyle::Name;
constexpr TranslitStyle kSlug = TranslitStyle::Slug;

struct SchemeCase {
    std::string scenario;
    SchemeId scheme;
    TranslitStyle style;
    std::string input;
    std::string expected;
};

class SchemeExamples : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(SchemeExamples, AreWrittenAsTheStandardWritesThem) {
    const SchemeCase& c = GetParam();
    EXPECT_EQ(Translit(c.input, {c.scheme, c.style}), c.expected);
}

// The examples that each standard, or the guidance published with it, gives.

// Ukraine's resolution 55 of 2010: its table's example for each letter.
INSTANTIATE_TEST_SUITE_P(
    Ukrainian, SchemeExamples,
    ::testing::Values(
        SchemeCase{"alushta", SchemeId::Ukrainian, kName, "Алушта", "Alushta"},
        SchemeCase{"borshchahivka", SchemeId::Ukrainian, kName, "Борщагівка", "Borshchahivka"},
        SchemeCase{"vyshhorod", SchemeId::Ukrainian, kName, "Вишгород", "Vyshhorod"},
        SchemeCase{"hadiach", SchemeId::Ukrainian, kName, "Гадяч", "Hadiach"},
        SchemeCase{"zghorany", SchemeId::Ukrainian, kName, "Згорани", "Zghorany"},
        SchemeCase{"rozghon", SchemeId::Ukrainian, kName, "Розгон", "Rozghon"},
        SchemeCase{"galagan", SchemeId::Ukrainian, kName, "Ґалаґан", "Galagan"},
        SchemeCase{"rivne", SchemeId::Ukrainian, kName, "Рівне", "Rivne"},
        SchemeCase{"yenakiieve", SchemeId::Ukrainian, kName, "Єнакієве", "Yenakiieve"},
        SchemeCase{"haievych", SchemeId::Ukrainian, kName, "Гаєвич", "Haievych"},
        SchemeCase{"koropie", SchemeId::Ukrainian, kName, "Короп’є", "Koropie"},
        SchemeCase{"zhytomyr", SchemeId::Ukrainian, kName, "Житомир", "Zhytomyr"},
        SchemeCase{"zaporizhzhia", SchemeId::Ukrainian, kName, "Запоріжжя", "Zaporizhzhia"},
        SchemeCase{"irshava", SchemeId::Ukrainian, kName, "Іршава", "Irshava"},
        SchemeCase{"yizhakevych", SchemeId::Ukrainian, kName, "Їжакевич", "Yizhakevych"},
        SchemeCase{"kadyivka", SchemeId::Ukrainian, kName, "Кадиївка", "Kadyivka"},
        SchemeCase{"yosypivka", SchemeId::Ukrainian, kName, "Йосипівка", "Yosypivka"},
        SchemeCase{"stryi", SchemeId::Ukrainian, kName, "Стрий", "Stryi"},
        SchemeCase{"oleksii", SchemeId::Ukrainian, kName, "Олексій", "Oleksii"},
        SchemeCase{"kyiv", SchemeId::Ukrainian, kName, "Київ", "Kyiv"},
        SchemeCase{"mykolaiv", SchemeId::Ukrainian, kName, "Миколаїв", "Mykolaiv"},
        SchemeCase{"uzhhorod", SchemeId::Ukrainian, kName, "Ужгород", "Uzhhorod"},
        SchemeCase{"kharkiv", SchemeId::Ukrainian, kName, "Харків", "Kharkiv"},
        SchemeCase{"bila_tserkva", SchemeId::Ukrainian, kName, "Біла Церква", "Bila Tserkva"},
        SchemeCase{"chernivtsi", SchemeId::Ukrainian, kName, "Чернівці", "Chernivtsi"},
        SchemeCase{"hoshcha", SchemeId::Ukrainian, kName, "Гоща", "Hoshcha"},
        SchemeCase{"rus", SchemeId::Ukrainian, kName, "Русь", "Rus"},
        SchemeCase{"yurii", SchemeId::Ukrainian, kName, "Юрій", "Yurii"},
        SchemeCase{"kriukivka", SchemeId::Ukrainian, kName, "Крюківка", "Kriukivka"},
        SchemeCase{"yahotyn", SchemeId::Ukrainian, kName, "Яготин", "Yahotyn"},
        SchemeCase{"ichnia", SchemeId::Ukrainian, kName, "Ічня", "Ichnia"},
        SchemeCase{"znamianka", SchemeId::Ukrainian, kName, "Знам'янка", "Znamianka"},
        SchemeCase{"in_capitals", SchemeId::Ukrainian, kName, "ЗГОРАНИ", "ZGHORANY"},
        SchemeCase{"slug", SchemeId::Ukrainian, kSlug, "Знам'янка, Київ", "znamianka-kyiv"},
        // Russian letters that Ukrainian lacks are no letters of the standard: a name keeps
        // them, a slug separates at them.
        SchemeCase{"russian_letters_in_a_name", SchemeId::Ukrainian, kName, "Объём", "Obъёm"},
        SchemeCase{"russian_letters_in_a_slug", SchemeId::Ukrainian, kSlug, "Объём", "ob-m"}),
    test::ScenarioName());

// Belarus's instruction of 2023: the examples it was published with.
INSTANTIATE_TEST_SUITE_P(
    Belarusian, SchemeExamples,
    ::testing::Values(
        SchemeCase{"vierabjovichy", SchemeId::Belarusian, kName, "Вераб'ёвічы", "Vierabjovichy"},
        SchemeCase{"safijewka", SchemeId::Belarusian, kName, "Сафіеўка", "Safijewka"},
        SchemeCase{"tatarshchyna", SchemeId::Belarusian, kName, "Татаршчына", "Tatarshchyna"},
        SchemeCase{"ulukawje", SchemeId::Belarusian, kName, "Улукаўе", "Ulukawje"},
        SchemeCase{"sharkawshchyna", SchemeId::Belarusian, kName, "Шаркаўшчына", "Sharkawshchyna"},
        SchemeCase{"charnaruchcha", SchemeId::Belarusian, kName, "Чарнаручча", "Charnaruchcha"},
        SchemeCase{"zhazhelka", SchemeId::Belarusian, kName, "Жажэлка", "Zhazhelka"},
        SchemeCase{"dziedaw_kurgan", SchemeId::Belarusian, kName, "Дзедаў Курган",
                   "Dziedaw Kurgan"},
        // From its table of Russian letters.
        SchemeCase{"chajchicy", SchemeId::Belarusian, kName, "Чайчицы", "Chajchicy"},
        SchemeCase{"shalashino", SchemeId::Belarusian, kName, "Шалашино", "Shalashino"},
        SchemeCase{"vitkovshchina", SchemeId::Belarusian, kName, "Витковщина", "Vitkovshchina"}),
    test::ScenarioName());

// ICAO Doc 9303 as the Russian passport writes it, the example first.
INSTANTIATE_TEST_SUITE_P(
    Icao, SchemeExamples,
    ::testing::Values(
        SchemeCase{"iuliia_shcheglova", SchemeId::Icao, kName, "Юлия Щеглова", "Iuliia Shcheglova"},
        SchemeCase{"dmitrii", SchemeId::Icao, kName, "Дмитрий", "Dmitrii"},
        SchemeCase{"natalia", SchemeId::Icao, kName, "Наталья", "Natalia"},
        SchemeCase{"petr", SchemeId::Icao, kName, "Пётр", "Petr"},
        SchemeCase{"khrushchev", SchemeId::Icao, kName, "Хрущёв", "Khrushchev"},
        SchemeCase{"tsoi", SchemeId::Icao, kName, "Цой", "Tsoi"},
        SchemeCase{"capitals", SchemeId::Icao, kName, "ЮЛИЯ ЩЕГЛОВА", "IULIIA SHCHEGLOVA"},
        SchemeCase{"a_capital_alone", SchemeId::Icao, kName, "Щ. Ю. Иванов", "Shch. Iu. Ivanov"},
        SchemeCase{"slug", SchemeId::Icao, kSlug, "Юлия Щеглова", "iuliia-shcheglova"},
        // A slug keeps the hyphen rule of the program's own table.
        SchemeCase{"slug_hyphens", SchemeId::Icao, kSlug, "Мой  файл (копия)", "moi-fail-kopiia-"},
        SchemeCase{"slug_lone_sign", SchemeId::Icao, kSlug, "буква ь в конце", "bukva--v-kontse"},
        // A name keeps what the scheme does not cover: spaces, punctuation, digits, Latin and
        // other scripts.
        SchemeCase{"name_keeps_the_rest", SchemeId::Icao, kName, "Мой файл (копия) №2, Ω",
                   "Moi fail (kopiia) №2, Ω"},
        SchemeCase{"windows_1251", SchemeId::Icao, kName, "\xD9\xF3\xEA\xE0", "Shchuka"},
        SchemeCase{"decomposed", SchemeId::Icao, kName, "Чаи\u0306", "Chai"}),
    test::ScenarioName());

// GOST 7.79-2000, system B: ц is c before i, e, y, j and cz elsewhere.
INSTANTIATE_TEST_SUITE_P(
    Gost779B, SchemeExamples,
    ::testing::Values(SchemeCase{"cirk", SchemeId::Gost779B, kName, "Цирк", "Cirk"},
                      SchemeCase{"czaplya", SchemeId::Gost779B, kName, "Цапля", "Czaplya"},
                      SchemeCase{"cy_gan", SchemeId::Gost779B, kName, "Цыган", "Cy`gan"},
                      SchemeCase{"cex", SchemeId::Gost779B, kName, "Цех", "Cex"},
                      SchemeCase{"ob_yom", SchemeId::Gost779B, kName, "Объём", "Ob``yom"},
                      SchemeCase{"e_xo", SchemeId::Gost779B, kName, "Эхо", "E`xo"},
                      SchemeCase{"shhuka", SchemeId::Gost779B, kName, "Щука", "Shhuka"},
                      SchemeCase{"my_sh", SchemeId::Gost779B, kName, "Мышь", "My`sh`"},
                      SchemeCase{"slug_drops_the_marks", SchemeId::Gost779B, kSlug, "Объём мыши",
                                 "obyom-myshi"}),
    test::ScenarioName());

// BGN/PCGN 1947: ye and yë at the start of a word and after a vowel, й, ъ or ь.
INSTANTIATE_TEST_SUITE_P(
    BgnPcgn, SchemeExamples,
    ::testing::Values(SchemeCase{"yeltsin", SchemeId::BgnPcgn, kName, "Ельцин", "Yel’tsin"},
                      SchemeCase{"korolev", SchemeId::BgnPcgn, kName, "Королёв", "Korolëv"},
                      SchemeCase{"yuriy", SchemeId::BgnPcgn, kName, "Юрий", "Yuriy"},
                      SchemeCase{"pod_yezd", SchemeId::BgnPcgn, kName, "Подъезд", "Pod”yezd"},
                      SchemeCase{"poyezd", SchemeId::BgnPcgn, kName, "Поезд", "Poyezd"},
                      SchemeCase{"yelka", SchemeId::BgnPcgn, kName, "Ёлка", "Yëlka"},
                      SchemeCase{"chayka", SchemeId::BgnPcgn, kName, "Чайка", "Chayka"},
                      SchemeCase{"capital_with_a_mark", SchemeId::BgnPcgn, kName, "ЁЛКА", "YËLKA"},
                      SchemeCase{"slug", SchemeId::BgnPcgn, kSlug, "Ельцин, Королёв",
                                 "yeltsin-korolev"}),
    test::ScenarioName());

// The scientific transliteration.
INSTANTIATE_TEST_SUITE_P(
    Scientific, SchemeExamples,
    ::testing::Values(SchemeCase{"scuka", SchemeId::Scientific, kName, "Щука", "Ščuka"},
                      SchemeCase{"xruscev", SchemeId::Scientific, kName, "Хрущёв", "Xruščëv"},
                      SchemeCase{"cajkovskij", SchemeId::Scientific, kName, "Чайковский",
                                 "Čajkovskij"},
                      SchemeCase{"obem", SchemeId::Scientific, kName, "Объём", "Obʺëm"},
                      SchemeCase{"mys", SchemeId::Scientific, kName, "Мышь", "Myšʹ"},
                      SchemeCase{"capitals", SchemeId::Scientific, kName, "ЩУКА", "ŠČUKA"},
                      SchemeCase{"slug", SchemeId::Scientific, kSlug, "Хрущёв и Чайковский",
                                 "xruscev-i-cajkovskij"}),
    test::ScenarioName());

// The program's own table in the name style: its pieces, with case, spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Default, SchemeExamples,
    ::testing::Values(SchemeCase{"name", SchemeId::Default, kName, "Красивая картинка (2)",
                                 "Krasivaya kartinka (2)"},
                      SchemeCase{"name_in_capitals", SchemeId::Default, kName, "ЩУКА", "SCHUKA"}),
    test::ScenarioName());

TEST(Schemes, EachHasItsKeyAndAnExampleThatItChanges) {
    std::set<std::string_view> keys;
    for (const SchemeDescription& scheme : translitSchemes()) {
        EXPECT_EQ(&describeScheme(scheme.id), &scheme);
        EXPECT_EQ(schemeByKey(scheme.key), scheme.id);
        EXPECT_TRUE(keys.insert(scheme.key).second) << scheme.key;
        const std::string written = Translit(scheme.example, {scheme.id, kName});
        EXPECT_NE(written, scheme.example) << scheme.key;
        EXPECT_FALSE(written.empty()) << scheme.key;
    }
    EXPECT_EQ(translitSchemes().front().id, SchemeId::Default);
    EXPECT_EQ(schemeByKey("gost"), std::nullopt);
    EXPECT_EQ(styleByKey("name"), kName);
    EXPECT_EQ(styleByKey("slug"), kSlug);
    EXPECT_EQ(styleByKey("Name"), std::nullopt);
}

// The fast slug of the common names gives what the reading of the scheme's rules gives, for
// every scheme, on names made of the letters, contexts and separators that the rules look at.
TEST(Schemes, TheFastSlugIsTheRulesSlug) {
    const std::vector<std::string> pieces = {
        "з", "г", "ц", "е", "ё", "и", "ю", "я", "є", "ї", "й", "і", "ў", "ь", "ъ", "ы", "э", "щ",
        "Ц", "Е", "З", "Г", "Я", "Ї", "а", "о", "к", "'", " ", "-", "7", "Q", "x", ".", "ґ"};
    std::uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (const SchemeDescription& scheme : translitSchemes()) {
        // Each scheme's rules fit the fast tables; else this would compare the rules with
        // themselves.
        EXPECT_NE(translit_scheme::slugAutomaton(scheme.id), nullptr) << scheme.key;
        for (int n = 0; n < 3000; ++n) {
            std::string name;
            for (std::uint32_t length = next() % 9; length > 0; --length) {
                name += pieces[next() % pieces.size()];
            }
            EXPECT_EQ(Translit(name, {scheme.id, kSlug}),
                      translit_scheme::readByRules(name, {scheme.id, kSlug}))
                << scheme.key << ": " << name;
        }
    }
}

// Every scheme's slug is a slug: only "a"-"z", "0"-"9" and "-".
TEST(Schemes, SlugsHoldOnlySlugCharacters) {
    const std::string mixed = "Щёлково, Київ, Вераб'ёвічы, ЪЫЬЭ ґў — Ω №5.";
    for (const SchemeDescription& scheme : translitSchemes()) {
        for (const char c : Translit(mixed, {scheme.id, kSlug})) {
            EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')
                << scheme.key << ": " << c;
        }
    }
}

}  // namespace
}  // namespace plitvane
