#pragma once

#include <system_error>

#include "core/file_functions.h"
#include "core/undo/journal_store.h"
#include "core/undo/run_journal.h"

namespace plitvane {

/// Where the process that wrote a journal ended midway (killed, or the power cut: a run
/// without its end, an undo without its end), tells in the journal what that process did last,
/// as the folders show it now: a step of the run whose result its lines do not tell is marked
/// done where the file it made or moved stands at its new name, not done where the file never
/// left; a step that the undo had brought back is marked undone; notes in the trash that no
/// file took go; the run or the undo is ended. `journal` is updated as the added lines say.
/// `sink` holds the journal (its lock is this process's). Nothing is told where the folders
/// cannot be opened.
std::error_code recoverJournal(Journal& journal, JournalSink& sink, FileFunctions& files);

}  // namespace plitvane
