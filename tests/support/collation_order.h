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

/// Shuffles of `c.expected`, each sorted by the collation of `c.locale`, with every key made at
/// the sort and with some made ahead: every one must come out as `c.expected`.
inline void expectEveryShuffleSortsIntoOrder(const OrderCase& c) {
    const std::unique_ptr<NameCollation> collation = makeNameCollation(c.locale);
    const SortKeysAhead ahead = keysAheadOfSome(*collation, c.expected);
    std::mt19937 random(7);
    for (int round = 0; round < 5; ++round) {
        for (const SortKeysAhead* known : {static_cast<const SortKeysAhead*>(nullptr), &ahead}) {
            std::vector<std::string> names = c.expected;
            std::shuffle(names.begin(), names.end(), random);
            collation->sort(names, known);
            EXPECT_EQ(names, c.expected)
                << c.scenario << ", round " << round << (known ? ", keys made ahead" : "");
        }
    }
}

}  // namespace plitvane::test
