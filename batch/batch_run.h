#pragma once

#include "batch/batch_report.h"
#include "batch/file_functions.h"
#include "batch/window_port.h"

namespace plitvane {

/// One run over every name that the window's file list shows, in list order: checks the
/// choices, asks to start, gives each file its new name by moving or copying it into the
/// target folder (asking before replacing a file there), reports the end, and has the list read
/// again when the results stay in the source folder. The start button is disabled throughout
/// and given back on every way out.
BatchReport BatchRun(WindowPort& port, FileFunctions& files);

}  // namespace plitvane
