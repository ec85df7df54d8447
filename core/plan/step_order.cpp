/*
 * Follows each file through the files it waits for, then appends that path reversed, so that a
 * name is left before it is taken.
 */
#include "core/plan/step_order.h"

namespace plitvane {

namespace {

// The listed file that must take its turn before this one, if any.
std::int32_t dependencyOf(const PlannedFile& planned, bool movesInPlace) {
    // A Collision also fills `other`, but takes no step and so waits for nothing.
    return takesAStep(planned.state) && movesInPlace ? planned.other : kNoFile;
}

}  // namespace

std::vector<std::int32_t> orderSteps(const std::vector<PlannedFile>& files, bool movesInPlace) {
    const auto at = [](std::int32_t file) { return static_cast<std::size_t>(file); };
    std::vector<std::int32_t> order;
    order.reserve(files.size());
    std::vector<bool> taken(files.size(), false);
    std::vector<std::int32_t> path;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(files.size()); ++i) {
        path.clear();
        // With 0 waiting for 1 and 1 for 2, the path 0, 1, 2 is appended as 2, 1, 0. Marking at
        // once ends the walk at a file ordered earlier, or in a cycle.
        for (std::int32_t file = i; file != kNoFile && !taken[at(file)];
             file = dependencyOf(files[at(file)], movesInPlace)) {
            path.push_back(file);
            taken[at(file)] = true;
        }
        order.insert(order.end(), path.rbegin(), path.rend());
    }
    return order;
}

}  // namespace plitvane
