#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/file_functions.h"
#include "core/plan/run_plan.h"
#include "core/undo/journal_store.h"

namespace plitvane {

/// The journal of one run, written ahead of its steps: what a group of steps is about to do
/// reaches stable storage before the first of them, and each step's result follows it. The
/// files of the next group are looked at on another core while this group's steps go. The
/// sink keeps its first failure: no line after it counts. Without a sink nothing is written.
class JournalWriter {
  public:
    /// `files` looks at the listed files (`listed`, by file, as `plan` orders them).
    JournalWriter(std::unique_ptr<JournalSink> sink, FileFunctions& files, const RunPlan& plan,
                  std::span<const std::string_view> listed, Transfer transfer);
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    bool keeps() const { return m_sink != nullptr; }

    /// The end of the group of files that begins at order[begin]: files whose lines go to
    /// stable storage together, ahead of their steps.
    std::size_t groupEnd(std::size_t begin) const;

    /// Writes the lines of the steps that take files of order[begin, end) and secures them;
    /// starts looking at the next group's files meanwhile.
    std::error_code writeAhead(std::size_t begin, std::size_t end);

    /// The next taken file's step begins, in the run's order.
    void beginStep();
    /// A step done before is recorded again: its move was taken back after all.
    void resumeStep(std::int64_t seq) { m_currentSeq = seq; }
    /// The current step's number, or -1 where it has no line (none was written ahead for it).
    std::int64_t currentStep() const;

    /// The current step's new file (a copy; a move that copies) is about to take its name: told
    /// at once, before it does, so that an undo knows the file as the run's whenever the run
    /// was killed.
    std::error_code noteMaking(const FileIdentity& made);
    /// The current step's result: failed, done, or done having made `made` (inode 0: none).
    /// A move whose source waits for the next settling is told done only by `recordSettled`:
    /// until then its file stands under both names.
    std::error_code recordResult(bool done, std::error_code error, const FileIdentity& made,
                                 bool sourceWaits);
    /// The move of step `seq` is whole: its source is gone.
    void recordSettled(std::int64_t seq);
    /// The current step's old file at its new name goes to the trash as `kept`.
    void noteTrashed(const TrashedFile& kept);
    /// The current step's old file at its new name is replaced without a way back.
    void noteNotRestorable();

    std::error_code writeOut();
    std::error_code secure();
    /// The last line; where it cannot be secured, `missing()` tells how many files done the
    /// journal may lack.
    std::error_code finish(bool stopped);
    std::int64_t missing() const { return m_doneUnwritten; }

  private:
    static constexpr std::size_t kGroup = 4096;

    // The files of a group's steps as they stand before the steps: each listed file, in the
    // run's order, and what holds a new name where the plan found it taken (rare: by the
    // step's place among the group's steps).
    struct StepFiles {
        std::vector<FileIdentity> listed;
        std::vector<std::pair<std::size_t, FileIdentity>> atNewNames;
    };

    bool takesFile(std::int32_t file) const;
    bool newNameTaken(std::int32_t file) const;
    StepFiles identify(std::size_t begin, std::size_t end) const;
    std::error_code wrote(std::error_code error);

    std::unique_ptr<JournalSink> m_sink;
    FileFunctions& m_files;
    const RunPlan& m_plan;
    std::span<const std::string_view> m_listed;
    JournalOp m_op;
    std::future<StepFiles> m_nextIdentities;
    std::int64_t m_nextSeq = 0;        // the next step's number in the journal
    std::int64_t m_takenSeq = 0;       // the next step's number as it is taken
    std::int64_t m_currentSeq = -1;    // the step of the file being taken, -1 for none
    bool m_madeTold = false;           // the current step's new file is in the journal already
    FileIdentity m_toldMade = {};      // as it was told
    std::int64_t m_doneUnwritten = 0;  // files done since the journal last took its lines
};

}  // namespace plitvane
