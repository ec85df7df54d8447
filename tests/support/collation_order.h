#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/plan/name_collation.h"
#include "platform/system.h"

namespace plitvane::test {

/// A list of names in the order a system's collation must give them.
struct OrderCase {
    std::string scenario;
    std::string locale;
    std::vector<std::string> expected;
};

/// Keys made ahead on another thread, as a window makes them while a run goes, for every other
/// name of `names` and for a name that they lack.
inline SortKeysAhead keysAheadOfSome(const NameCollation& collation,
                                     const std::vector<std::string>& names) {
    std::vector<std::string_view> some{"not among them.txt"};
    for (std::size_t i = 0; i < names.size(); i += 2) {
        some.push_back(names[i]);
    }
    return std::async(std::launch::async, [&] { return collation.keysAhead(some); }).get();
}

/// Keys made and ranked ahead on another thread, as a window makes them while a run goes, of
/// `names` and of names around them that the list will not hold: the list's names take their
/// places among all.
inline SortKeysAhead rankedKeysAhead(const NameCollation& collation,
                                     const std::vector<std::string>& names) {
    std::vector<std::string_view> all{"0 not among them.txt", "яяя not among them.txt"};
    all.insert(all.end(), names.rbegin(), names.rend());
    return std::async(std::launch::async,
                      [&] {
                          SortKeysAhead keys = collation.keysAhead(all);
                          collation.rankKeys(keys);
                          return keys;
                      })
        .get();
}

/// Shuffles of `c.expected`, each sorted by the collation of `c.locale`, with every key made at
/// the sort, with some made ahead, with all ranked ahead, and with only some ranked (the sort
/// then compares keys): every one must come out as `c.expected`.
inline void expectEveryShuffleSortsIntoOrder(const OrderCase& c) {
    const std::unique_ptr<NameCollation> collation = makeNameCollation(c.locale);
    const SortKeysAhead some = keysAheadOfSome(*collation, c.expected);
    const SortKeysAhead ranked = rankedKeysAhead(*collation, c.expected);
    const SortKeysAhead someRanked = rankedKeysAhead(
        *collation, std::vector<std::string>(c.expected.begin() + 1, c.expected.end()));
    const std::pair<const SortKeysAhead*, const char*> ways[] = {{nullptr, "every key made now"},
                                                                 {&some, "some keys made ahead"},
                                                                 {&ranked, "all ranked ahead"},
                                                                 {&someRanked, "some ranked"}};
    std::mt19937 random(7);
    for (int round = 0; round < 5; ++round) {
        for (const auto& [known, way] : ways) {
            std::vector<std::string> names = c.expected;
            std::shuffle(names.begin(), names.end(), random);
            collation->sort(names, known);
            EXPECT_EQ(names, c.expected) << c.scenario << ", round " << round << ", " << way;
        }
    }
}

}  // namespace plitvane::test
