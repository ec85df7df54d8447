#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace plitvane::test {

/// Names each row of a parameterised table after its `scenario` field.
struct ScenarioName {
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
        return row.param.scenario;
    }
};

/// Prints a table row as its scenario; bring it in with `using test::PrintTo;` beside the rows.
template <typename Row>
requires requires(const Row& row) {
    row.scenario;
}
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.scenario;
}

}  // namespace plitvane::test
