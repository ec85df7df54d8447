#pragma once

#include <string>
#include <vector>

#include "batch/file_functions.h"
#include "cli/run_options.h"

namespace plitvane::cli {

/// Prints, in list order, what a run would do with each listed file, touching nothing: the
/// listed name, a TAB, the new name (empty when the file would be passed over), and a TAB and
/// "exists" when a file would already stand at the target. Files that earlier files of the
/// same run would create or move away count as they would stand by then.
void printDryRun(const RunOptions& options, const std::vector<std::string>& names,
                 FileFunctions& files);

}  // namespace plitvane::cli
