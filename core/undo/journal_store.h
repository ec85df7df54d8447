#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/result.h"
#include "core/undo/run_journal.h"

namespace plitvane {

/// One run's journal, open for lines to be added at its end.
class JournalSink {
  public:
    virtual ~JournalSink() = default;

    /// Lines not yet written: whole lines are appended here (see run_journal.h).
    std::string& lines() { return m_lines; }

    /// Whether the lines fill a large piece, to be handed to the system.
    bool full() const { return m_lines.size() >= kPiece; }

    /// Hands the lines to the system: then they outlive the process, though not a power cut.
    virtual std::error_code writeOut() = 0;

    /// Writes the lines out and waits until the journal stands on stable storage.
    virtual std::error_code secure() = 0;

  protected:
    static constexpr std::size_t kPiece = std::size_t{64} * 1024;
    std::string m_lines;
};

/// Where the journals of the runs are kept: the newest kKeptRuns of them. A run and an undo
/// hold their journal's lock while they go, so that no undo meets a run halfway (another
/// process's, or one waiting at its question) and no two undos go at once.
class JournalStore {
  public:
    static constexpr std::size_t kKeptRuns = 50;

    virtual ~JournalStore() = default;

    /// Starts the journal of a new run: gives the header its id and start time, writes it, and
    /// only then shows the journal under its id, locked for as long as the sink lives; removes
    /// the oldest journals beyond kKeptRuns.
    virtual Result<std::unique_ptr<JournalSink>> create(JournalHeader& header) = 0;

    /// The ids of the kept runs, newest first. An empty journal (a run killed before its header
    /// reached the disk) is no run: it is left out, and removed once no process holds it.
    virtual Result<std::vector<std::string>> ids() = 0;

    /// A run's journal as far as it was written, or why there is none under `id`.
    virtual Result<Journal> read(const std::string& id) = 0;

    /// Whether a run or an undo holds the journal of `id` now.
    virtual bool inUse(const std::string& id) = 0;

    /// A run's journal opened to add lines (an undo's) at its end, locked for as long as the
    /// sink lives; device_or_resource_busy where a run or an undo holds it.
    virtual Result<std::unique_ptr<JournalSink>> reopen(const std::string& id) = 0;

    /// The folder of the journals, for messages.
    virtual std::string folder() const = 0;
};

}  // namespace plitvane
