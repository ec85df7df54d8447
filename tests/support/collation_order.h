#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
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

/// Shuffles of `c.expected`, each sorted by the collation of `c.locale`: every one must come out
/// as `c.expected`.
inline void expectEveryShuffleSortsIntoOrder(const OrderCase& c) {
    const std::unique_ptr<NameCollation> collation = makeNameCollation(c.locale);
    std::mt19937 random(7);
    for (int round = 0; round < 5; ++round) {
        std::vector<std::string> names = c.expected;
        std::shuffle(names.begin(), names.end(), random);
        collation->sort(names);
        EXPECT_EQ(names, c.expected) << c.scenario << ", round " << round;
    }
}

}  // namespace plitvane::test
