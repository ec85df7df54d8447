#include "core/messages/message_catalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/messages/built_in_catalogues.h"
#include "scenario_name.h"

namespace plitvane {
namespace {

constexpr std::string_view kRussianForms =
    "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
    "n%100>=20) ? 1 : 2);";

struct FormCase {
    std::string scenario;
    std::string_view forms;  // empty: English, the rule a catalogue without one has
    std::vector<std::pair<std::int64_t, int>> counts;
};

class PluralRules : public ::testing::TestWithParam<FormCase> {};

TEST_P(PluralRules, GiveEachCountItsForm) {
    const FormCase& c = GetParam();
    Result<PluralRule> rule =
        c.forms.empty() ? Result<PluralRule>(PluralRule()) : PluralRule::parse(c.forms);
    ASSERT_TRUE(rule) << rule.error().message();
    for (const auto& [n, form] : c.counts) {
        EXPECT_EQ(rule->formOf(n), form) << "n = " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, PluralRules,
    ::testing::Values(
        FormCase{"english", "", {{0, 1}, {1, 0}, {2, 1}, {11, 1}, {21, 1}}},
        FormCase{"russian",
                 kRussianForms,
                 {{0, 2},
                  {1, 0},
                  {2, 1},
                  {4, 1},
                  {5, 2},
                  {11, 2},
                  {12, 2},
                  {14, 2},
                  {21, 0},
                  {22, 1},
                  {25, 2},
                  {101, 0},
                  {111, 2},
                  {112, 2},
                  {1'000'001, 0}}},
        // Japanese has one form; a rule that names a form beyond the count takes the last.
        FormCase{"one_form", "nplurals=1; plural=0;", {{0, 0}, {1, 0}, {7, 0}}},
        FormCase{"beyond_the_count", "nplurals=2; plural=n;", {{0, 0}, {1, 1}, {5, 1}}},
        // Operators of every level, and !: Arabic-like nesting, and division by zero as 0.
        FormCase{"every_operator",
                 "nplurals=4; plural=!n ? 0 : n*2/2-1 == 0 ? 1 : n%(n-n) + n >= 10 || n <= 2 "
                 "&& n > 1 ? 3 : 2;",
                 {{0, 0}, {1, 1}, {2, 3}, {5, 2}, {10, 3}}}),
    test::ScenarioName());

TEST(PluralRules, WhatIsNoRuleIsRefused) {
    for (const std::string_view forms :
         {"plural=n != 1;", "nplurals=2;", "nplurals=x; plural=n != 1;", "nplurals=2; plural=n !=;",
          "nplurals=2; plural=(n;", "nplurals=2; plural=n ? 1;", "nplurals=2; plural=m;"}) {
        EXPECT_FALSE(PluralRule::parse(forms)) << forms;
    }
}

// A catalogue as msgfmt lays one out: ids sorted, the header first.
std::string moBytes(const std::vector<std::pair<std::string, std::string>>& entries,
                    bool bigEndian) {
    std::string strings;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ids;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> texts;
    const std::uint32_t tables = 28;
    const auto count = static_cast<std::uint32_t>(entries.size());
    const std::uint32_t stringsAt = tables + count * 16;
    for (const auto& [id, text] : entries) {
        ids.emplace_back(static_cast<std::uint32_t>(id.size()),
                         stringsAt + static_cast<std::uint32_t>(strings.size()));
        strings += id + '\0';
    }
    for (const auto& [id, text] : entries) {
        texts.emplace_back(static_cast<std::uint32_t>(text.size()),
                           stringsAt + static_cast<std::uint32_t>(strings.size()));
        strings += text + '\0';
    }
    std::string bytes;
    const auto word = [&bytes, bigEndian](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            const int shift = bigEndian ? (3 - i) * 8 : i * 8;
            bytes += static_cast<char>((value >> shift) & 0xff);
        }
    };
    for (const std::uint32_t value : {0x950412deu, 0u, count, tables, tables + count * 8, 0u, 0u}) {
        word(value);
    }
    for (const auto& table : {ids, texts}) {
        for (const auto& [length, offset] : table) {
            word(length);
            word(offset);
        }
    }
    return bytes + strings;
}

std::vector<std::pair<std::string, std::string>> russianEntries() {
    using namespace std::string_literals;
    return {{"", "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: "s +
                     std::string(kRussianForms) + "\n"},
            {"%1 file\0%1 files"s, "%1 файл\0%1 файла\0%1 файлов"s},
            {"Go!", "Поехали!"},
            {"untranslated", ""}};
}

class Catalogues : public ::testing::TestWithParam<bool> {};

TEST_P(Catalogues, ReadAsWrittenOnEitherByteOrder) {
    Result<MessageCatalogue> catalogue =
        MessageCatalogue::fromMo(moBytes(russianEntries(), GetParam()));
    ASSERT_TRUE(catalogue) << catalogue.error().message();
    EXPECT_EQ(catalogue->tr("Go!"), "Поехали!");
    EXPECT_EQ(catalogue->tr("Stop!"), "Stop!");  // an id it lacks is its own text
    EXPECT_EQ(catalogue->tr("untranslated"), "untranslated");
    const std::vector<std::pair<std::int64_t, std::string_view>> counted{
        {1, "%1 файл"}, {3, "%1 файла"}, {11, "%1 файлов"}, {21, "%1 файл"}};
    for (const auto& [n, text] : counted) {
        EXPECT_EQ(catalogue->trPlural("%1 file", "%1 files", n), text) << n;
    }
    // A counted text that the catalogue lacks takes the English forms.
    EXPECT_EQ(catalogue->trPlural("%1 run", "%1 runs", 1), "%1 run");
    EXPECT_EQ(catalogue->trPlural("%1 run", "%1 runs", 2), "%1 runs");
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, Catalogues, ::testing::Values(false, true),
                         [](const auto& row) { return row.param ? "big" : "little"; });

TEST(Catalogues, WhatIsNoCatalogueIsRefused) {
    std::string truncated = moBytes(russianEntries(), false);
    truncated.resize(truncated.size() - 30);  // the texts' strings cut off
    std::string noMagic = moBytes(russianEntries(), false);
    noMagic[0] = 'x';
    const std::string badRule = moBytes({{"", "Plural-Forms: nplurals=3; plural=n %;\n"}}, false);
    for (const std::string& bytes : {truncated, noMagic, badRule, std::string("\xde\x12\x04")}) {
        EXPECT_FALSE(MessageCatalogue::fromMo(bytes));
    }
}

struct FillCase {
    std::string scenario;
    std::string_view pattern;
    std::string expected;
};

class FillIn : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillIn, PutsTheValuesInByNumber) {
    EXPECT_EQ(fillIn(GetParam().pattern, {"один", "два"}), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FillIn,
    ::testing::Values(FillCase{"in_order", "%1 из %2", "один из два"},
                      FillCase{"reordered", "%2, %1, %2", "два, один, два"},
                      FillCase{"percent", "100%% %1", "100% один"},
                      // A number with no value, and a lone % at the end, stand as written.
                      FillCase{"unfilled", "%3 %", "%3 %"}),
    test::ScenarioName());

// Every translation keeps every placeholder of its English text: a lost %1 would drop a file's
// name from a message.
TEST(BuiltInCatalogues, EveryTranslationKeepsItsPlaceholders) {
    const auto placeholders = [](std::string_view text) {
        std::multiset<char> found;
        for (std::size_t at = 0; at + 1 < text.size(); ++at) {
            if (text[at] == '%' && text[at + 1] >= '1' && text[at + 1] <= '9') {
                found.insert(text[at + 1]);
            }
        }
        return std::set<char>(found.begin(), found.end());
    };
    const std::vector<BuiltInCatalogue> catalogues = builtInCatalogues();
    ASSERT_FALSE(catalogues.empty());
    for (const BuiltInCatalogue& builtIn : catalogues) {
        const MessageCatalogue catalogue = catalogueFor({std::string(builtIn.language)});
        int texts = 0;
        catalogue.forEachText([&](std::string_view id, std::string_view forms) {
            ++texts;
            for (std::size_t start = 0; start <= forms.size();) {
                const std::size_t end = std::min(forms.find('\0', start), forms.size());
                EXPECT_EQ(placeholders(forms.substr(start, end - start)), placeholders(id))
                    << builtIn.language << ": " << id;
                start = end + 1;
            }
        });
        EXPECT_GT(texts, 100) << builtIn.language;
    }
}

}  // namespace
}  // namespace plitvane
