#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plitvane {

/// What came of one listed file.
enum class FileOutcome {
    Done,        // moved or copied under its new name
    PassedOver,  // left as it was: an empty new name, the file itself, or a "no" to replacing
    Failed,      // the system refused; the file is as it was
};

/// How a run ended.
enum class RunEnding {
    NoMethod,      // no method was chosen; nothing was asked or done
    NoAction,      // no action was chosen; nothing was asked or done
    NotConfirmed,  // the start question was not answered OK; nothing was done
    Completed,     // every listed file was taken
};

struct FileFailure {
    std::string listedName;
    std::string newName;
    int error = 0;  // errno
};

/// A run's result, for a front end to tell.
struct BatchReport {
    RunEnding ending = RunEnding::NotConfirmed;
    std::int64_t done = 0;
    std::int64_t passedOver = 0;
    std::vector<FileFailure> failures;
};

}  // namespace plitvane
