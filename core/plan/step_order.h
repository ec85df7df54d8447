#pragma once

#include <cstdint>
#include <vector>

#include "core/plan/run_plan.h"

namespace plitvane {

/// The order in which a run takes its files: list order, except that a file whose new name
/// another listed file leaves (`PlannedFile::other`, where the run moves files within their
/// own folder) goes after that file. Each file once; a long chain costs no recursion.
std::vector<std::int32_t> orderSteps(const std::vector<PlannedFile>& files, bool movesInPlace);

}  // namespace plitvane
