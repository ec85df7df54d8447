#pragma once

#include <string>
#include <system_error>
#include <vector>

#include "core/file_functions.h"
#include "core/plan/run_plan.h"

namespace plitvane {

/// A run's plan from its folders as they stand, or the folder that could not be opened or
/// read and why. The run, its dry run and its preview all plan through this.
struct FolderPlan {
    RunPlan plan;
    std::vector<std::string> temporaries;  // hidden temporaries of ours in the target
    std::string unavailableFolder;         // empty when the plan was made
    std::error_code error;
};

/// Opens the folders through `files` and plans. `sourceEntries`, where given, is the source
/// folder as its listing read it, less the listed files: a run whose target is its source
/// folder plans from it instead of reading again.
FolderPlan planFromFolders(FileFunctions& files, const std::string& sourceFolder,
                           const std::string& targetFolder, const PlanRequest& request,
                           const TargetFolder* sourceEntries = nullptr);

}  // namespace plitvane
