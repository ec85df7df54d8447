#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/file_functions.h"
#include "core/plan/target_folder.h"
#include "names/compose_new_name.h"

namespace plitvane {

/// What a plan expects for one listed file. The first that applies wins, in this order:
/// Empty, Hidden, TooLong, Unchanged, Invalid, Folder, Exists, Collision, Ok.
enum class PlanState : std::uint8_t {
    Ok,          // will be moved or copied
    Unchanged,   // the new name is its name in its own folder: passed over
    Empty,       // the new name is empty: passed over
    Hidden,      // the new name would hide the file (on POSIX: begin with "."): passed over
    Exists,      // a file that is not part of the run stands at the new name: the question
    Collision,   // an earlier file of the run takes the same new name, or the listed file at the
                 // new name waits for this one in turn (a cycle of names): a failure
    Folder,      // a folder stands at the new name: a failure
    TooLong,     // longer than the target's file system allows: a failure
    Invalid,     // a name that the system refuses (on Windows: NUL, "a.", "a?b"): a failure
    Unwritable,  // no name can be made in the target (RunPlan::unwritable says why): a failure
    SourceUnwritable,  // a move, and no name can be taken away from the source folder
                       // (RunPlan::unwritable says why): a failure
    NumberTooWide,     // its number has more digits than the fixed width: a failure
};

/// The state's name in the dry run's output: "ok", "unchanged", "empty", "hidden", "exists",
/// "collision", "folder", "too-long", "invalid", "unwritable" (of either folder), "too-wide".
const char* planStateName(PlanState state);

/// Whether a state is a failure that the plan already knows of.
bool isPlannedFailure(PlanState state);

/// Whether the run moves or copies a file of this state (Ok; Exists, after the question), so
/// that its step is tried and journalled.
bool takesAStep(PlanState state);

/// What becomes of the second and later files that want one new name.
enum class CollisionRule {
    Report,  // each is a collision
    Suffix,  // each gets the first free "NAME-2.EXT", "NAME-3.EXT", ...
};

inline constexpr std::int32_t kNoFile = -1;

struct PlannedFile {
    std::uint32_t nameBegin = 0;  // the new name's place in RunPlan::names
    std::uint32_t nameEnd = 0;
    PlanState state = PlanState::Ok;
    /// Collision: the earlier file that takes the name, or the listed file of the cycle that
    /// stands at it. Ok and Exists: the listed file that stands at the new name now and takes
    /// its turn first. Else kNoFile.
    std::int32_t other = kNoFile;
    /// The first file of the run, in list order, that wants this new name (this file itself,
    /// or kNoFile where the file is passed over or fails before it is taken): files with the
    /// same claimant share one name, which the run gives at most one of them.
    std::int32_t claimant = kNoFile;
};

struct PlanRequest {
    std::span<const std::string_view> listed;  // the listed names, in list order
    NameOptions options;
    Transfer transfer = Transfer::Move;
    CollisionRule collisions = CollisionRule::Report;
    /// Set from elsewhere (a signal, the window) to end the planning unfinished.
    const std::atomic<bool>* stop = nullptr;
};

/// A whole run, decided before its first file moves: each file's new name and state, in list
/// order, and the order in which the run takes the files (each once). A file whose new name
/// another listed file holds, and which that file leaves, goes after it.
struct RunPlan {
    std::vector<PlannedFile> files;
    std::vector<std::int32_t> order;
    std::string names;  // the new names, one after the other: a plan of 100,000 files stays small
    bool ignoresCase = false;    // the target's file system compares names without case
    bool comparisonSure = true;  // ... as its kind tells, not as a folder was asked
    bool inPlace = true;         // the target is the source folder itself
    std::error_code unwritable;  // why no name can be made in the target, where none can
    bool stopped = false;        // asked to stop while planning: no file's state is to be read
    NameOptions options;         // what shaped the new names (planRun's)

    /// The new name of the file at `index`: the composed name in every state (with its suffix,
    /// if given one), empty only for Empty.
    std::string_view newName(std::size_t index) const {
        const PlannedFile& file = files[index];
        return std::string_view(names).substr(file.nameBegin, file.nameEnd - file.nameBegin);
    }
    bool hasFailure() const;
    /// How many files take a step: the files that the run would change, unless asked not to.
    std::size_t stepCount() const;
};

/// Plans a run from the listed names, the options and the target folder as it stands. Numbers
/// follow list order whatever the order of the steps.
RunPlan planRun(const PlanRequest& request, const TargetFolder& target);

/// The same for new names composed already (`newNames[i]` for `request.listed[i]`; the
/// request's options are not used).
RunPlan planNewNames(const PlanRequest& request, std::vector<std::string> newNames,
                     const TargetFolder& target);

}  // namespace plitvane
