// The list's order as every system's collation must give it: numbers by value, names that
// differ only in case side by side, in the locale's plain order, ё after е. Where the systems
// differ by design (ICU's Russian rules put Cyrillic before Latin, Windows the other way round),
// each system's own test says so.
#include <gtest/gtest.h>

#include "collation_order.h"
#include "scenario_name.h"

namespace plitvane {
namespace {

using test::OrderCase;
using test::PrintTo;

class NameCollationContract : public ::testing::TestWithParam<OrderCase> {};

TEST_P(NameCollationContract, AnyShuffleSortsIntoTheOrderAFileManagerShows) {
    test::expectEveryShuffleSortsIntoOrder(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Lists, NameCollationContract,
    ::testing::Values(OrderCase{"photo_series",
                                "ru_RU",
                                {"Фото 1.jpg", "Фото 2.jpg", "Фото 9.jpg", "Фото 10.jpg",
                                 "Фото 12.jpg", "Фото 100.jpg"}},
                      OrderCase{"names_equal_but_for_case",
                                "ru_RU",
                                {"фото 1.jpg", "Фото 1.jpg", "ФОТО 1.jpg", "фото 2.jpg"}},
                      OrderCase{"case_set_aside_then_plain_order",
                                "ru_RU",
                                {"фото.jpg", "Фото.jpg", "ФОТО.jpg", "фотография.jpg"}},
                      OrderCase{"yo_after_e", "ru_RU", {"ежик", "ёжик", "жук"}}),
    test::ScenarioName());

// Ranks place each name once: a list that holds a name twice is sorted by its keys, whole.
TEST(NameCollationContract, ANameListedTwiceKeepsBothPlacesWhenRankedAhead) {
    const std::unique_ptr<NameCollation> collation = makeNameCollation("ru_RU");
    const SortKeysAhead ranked = test::rankedKeysAhead(*collation, {"Дом.txt", "Сад.txt"});
    std::vector<std::string> names{"Сад.txt", "Дом.txt", "Сад.txt"};
    collation->sort(names, &ranked);
    EXPECT_EQ(names, (std::vector<std::string>{"Дом.txt", "Сад.txt", "Сад.txt"}));
}

}  // namespace
}  // namespace plitvane
