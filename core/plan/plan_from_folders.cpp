/*
 * Opens both folders, takes the target's entries from the caller's listing or a fresh reading, and
 * plans over them. A failure to open or read returns at once with the error and that folder's
 * path, the plan left empty.
 */
#include "core/plan/plan_from_folders.h"

namespace plitvane {

FolderPlan planFromFolders(FileFunctions& files, const std::string& sourceFolder,
                           const std::string& targetFolder, const PlanRequest& request,
                           const TargetFolder* sourceEntries) {
    FolderPlan result;
    const FolderOpening opening = files.openFolders(sourceFolder, targetFolder);
    if (opening.error) {
        result.error = opening.error;
        result.unavailableFolder =
            opening.failed == FolderSide::Target ? targetFolder : sourceFolder;
        return result;
    }
    // Entries handed in describe the source folder, so a different target is still read. The
    // listed files they lack are looked up by the planner itself.
    if (sourceEntries != nullptr && files.targetTraits().isSourceFolder) {
        result.plan = planRun(request, *sourceEntries);
        result.temporaries = sourceEntries->temporaries();
        return result;
    }
    const Result<TargetFolder> target = files.readTargetFolder();
    if (!target) {
        result.error = target.error();
        result.unavailableFolder = targetFolder;
        return result;
    }
    result.plan = planRun(request, *target);
    result.temporaries = target->temporaries();
    return result;
}

}  // namespace plitvane
