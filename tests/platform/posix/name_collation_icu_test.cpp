#include "core/plan/name_collation.h"
#include "platform/system.h"

#include <unicode/ucol.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "collation_order.h"
#include "names/name_text.h"
#include "names/utf8.h"

namespace plitvane {
namespace {

// ICU's comparison itself, case set aside and numbers by value; for names it ties, ICU's plain
// comparison; then bytes: the order a list must have.
class ReferenceOrder {
  public:
    explicit ReferenceOrder(const char* locale) {
        UErrorCode status = U_ZERO_ERROR;
        m_collator = ucol_open(locale, &status);
        m_plain = ucol_open(locale, &status);
        ucol_setAttribute(m_collator, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
        ucol_setStrength(m_collator, UCOL_SECONDARY);
    }
    ~ReferenceOrder() {
        ucol_close(m_collator);
        ucol_close(m_plain);
    }

    bool inOrder(const std::string& a, const std::string& b) const {
        UCollationResult result = compare(m_collator, a, b);
        if (result == UCOL_EQUAL) {
            result = compare(m_plain, a, b);
        }
        return result == UCOL_LESS || (result == UCOL_EQUAL && a <= b);
    }

  private:
    static UCollationResult compare(const UCollator* collator, const std::string& a,
                                    const std::string& b) {
        const std::u16string first = nameToUtf16(a);
        const std::u16string second = nameToUtf16(b);
        return ucol_strcoll(collator, reinterpret_cast<const UChar*>(first.data()),
                            static_cast<int32_t>(first.size()),
                            reinterpret_cast<const UChar*>(second.data()),
                            static_cast<int32_t>(second.size()));
    }

    UCollator* m_collator = nullptr;
    UCollator* m_plain = nullptr;
};

// Names made to tie: families of names built on one sequence of character groups, each name
// picking its own member of every group. The groups hold letters that differ only in case or
// in accents (е and ё, и and й), letters that some languages join into one ("ch", "aa",
// "l·l"), digits and punctuation, a combining mark, and now and then legacy single bytes.
std::vector<std::string> randomNames(std::mt19937& random, std::size_t families) {
    static const std::vector<std::u32string> kGroups = {
        U"аА",  U"еёЕЁ", U"иийИЙ", U"яЯ", U"ьъ",   U"ї",   U"aAåä", U"cC",     U"hH", U"lL·",
        U"iIı", U"zZ",   U"ßs",    U"01", U" -._", U"«№—", U"eé",   U"\u0306", U"日"};
    std::uniform_int_distribution<std::size_t> group(0, kGroups.size() - 1);
    std::uniform_int_distribution<int> length(1, 6);
    std::uniform_int_distribution<int> members(2, 6);
    std::uniform_int_distribution<int> percent(0, 99);
    std::vector<std::string> names;
    for (std::size_t f = 0; f < families; ++f) {
        std::vector<std::size_t> shape(static_cast<std::size_t>(length(random)));
        for (std::size_t& g : shape) {
            g = group(random);
        }
        for (int m = members(random); m > 0; --m) {
            std::string name = percent(random) < 3 ? "\xC0\xE1\xE2\xA8" : "";
            for (const std::size_t g : shape) {
                std::uniform_int_distribution<std::size_t> member(0, kGroups[g].size() - 1);
                appendUtf8(name, kGroups[g][member(random)]);
            }
            names.push_back(name);
        }
    }
    return names;
}

class NameCollationLocales : public ::testing::TestWithParam<const char*> {};

TEST_P(NameCollationLocales, SortsAsIcuComparesWithoutRegardToCase) {
    const ReferenceOrder reference(GetParam());
    const std::unique_ptr<NameCollation> collation = makeNameCollation(GetParam());
    std::mt19937 random(42);
    // Short lists and long ones: a long list is keyed on two threads.
    for (const std::size_t families : {20, 1500, 1500}) {
        std::vector<std::string> names = randomNames(random, families);
        std::vector<std::string> withKeysAhead = names;
        collation->sort(names);
        for (std::size_t i = 1; i < names.size(); ++i) {
            ASSERT_TRUE(reference.inOrder(names[i - 1], names[i]))
                << GetParam() << ": \"" << names[i - 1] << "\" before \"" << names[i] << "\"";
        }
        const SortKeysAhead ahead = test::keysAheadOfSome(*collation, withKeysAhead);
        collation->sort(withKeysAhead, &ahead);
        EXPECT_EQ(withKeysAhead, names) << GetParam() << ", keys made ahead";
    }
}

// Names whose keys are many times longer than the names: each gets its whole key, so the
// order does not depend on the length of the names.
TEST(NameCollation, LongKeysSortAsIcuCompares) {
    std::vector<std::string> names{"в3.txt", "а1.txt", "б2.txt"};
    for (const int repeat : {3, 30, 60, 80}) {  // the longest last, where room runs out
        std::string name;
        for (int i = 0; i < repeat; ++i) {
            name += "\uFDFA";  // one character whose key is long
        }
        names.push_back(name + ".txt");
    }
    for (const char* locale : {"ru_RU", ""}) {
        const ReferenceOrder reference(locale);
        std::vector<std::string> sorted = names;
        makeNameCollation(locale)->sort(sorted);
        for (std::size_t i = 1; i < sorted.size(); ++i) {
            EXPECT_TRUE(reference.inOrder(sorted[i - 1], sorted[i])) << locale << " at " << i;
        }
        EXPECT_EQ(sorted[0], "а1.txt") << locale;
    }
}

using test::OrderCase;

class NameCollationOrder : public ::testing::TestWithParam<OrderCase> {};

// Any shuffle of the names sorts into the order a file manager shows them in.
TEST_P(NameCollationOrder, NumbersByValueCaseSetAsideThenPlainThenBytes) {
    test::expectEveryShuffleSortsIntoOrder(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Lists, NameCollationOrder,
    ::testing::Values(
        OrderCase{"leading_zeros_tie_by_value_then_plainly",
                  "ru_RU",
                  {"img 0.png", "img 00.png", "img 01.png", "img 1.png", "img 001a.png",
                   "img 2.png", "img 010.png"}},
        OrderCase{"digits_inside_words", "ru_RU", {"a2b", "a10b", "a10c", "ab2", "ab10"}},
        OrderCase{"cyrillic_before_latin_in_russian",
                  "ru_RU",
                  {"Арбуз 2", "арбуз 10", "Ёж", "яблоко", "apple 3", "Apple 20", "zebra"}},
        OrderCase{"root_rules", "", {"Chapter 2", "chapter 10", "Глава 3", "глава 30"}}),
    [](const ::testing::TestParamInfo<OrderCase>& row) { return row.param.scenario; });

INSTANTIATE_TEST_SUITE_P(Locales, NameCollationLocales,
                         ::testing::Values("ru_RU", "", "en_US", "uk_UA", "de_DE", "cs_CZ", "da_DK",
                                           "ca_ES", "tr_TR", "sv_SE", "fr_CA"));

}  // namespace
}  // namespace plitvane
