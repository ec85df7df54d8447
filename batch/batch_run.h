#pragma once

#include <optional>
#include <string_view>
#include "batch/batch_report.h"
#include "batch/file_functions.h"

#include "batch/window_port.h"
#include "names/compose_new_name.h"

namespace plitvane {

/// One run over every name that the window's file list shows, in list order: checks the
/// choices, asks to start, gives each file its new name by moving or copying it into the
/// target folder (asking before replacing a file there), reports the end, and has the list read
/// again when the results stay in the source folder. The start button is disabled throughout
/// and given back on every way out.
BatchReport BatchRun(WindowPort& port, FileFunctions& files);

/// The check that comes before anything else in a run: NoMethod or NoAction with the message
/// that says so when a choice is missing; nothing when the choices are complete.
struct MissingChoice {
    RunEnding ending;
    std::string_view text;
};
std::optional<MissingChoice> missingChoice(ActionMode mode, NameOptions options);

/// How a method moves files to their new names.
Transfer transferFor(ActionMode mode);

/// Whether a run carries out a file whose target is the listed file itself: only a rename that
/// changes letter case alone (on a file system that ignores case); any other is passed over.
bool renamesListedFileItself(Transfer how, std::string_view listed, std::string_view newName);

}  // namespace plitvane
