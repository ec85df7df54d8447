#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/errors.h"
#include "core/file_identity.h"
#include "core/trashed_file.h"

namespace plitvane {

// A run's journal is a text file of lines, TAB between fields, names escaped as the dry run
// escapes them. The header comes first:
//   plitvane-journal 2 / id ID / start ISO-8601 / method rename|copy / actions LIST /
//   folder PATH / target PATH / files N
// then, for each step, lines before it and lines after it:
//   s SEQ OP DEVICE INODE SIZE SECONDS.NANOSECONDS FROM TO   about to: OP move|copy
//   x SEQ DEVICE INODE SIZE TIME   TO held this file when the step was planned (without this
//                               line, TO was free)
//   c SEQ DEVICE INODE SIZE TIME   the step's new file (a copy; a move that copied) is about to
//                               take TO: written before it does
//   d SEQ                       done
//   m SEQ DEVICE INODE SIZE TIME   done, and made this file
//   f SEQ ERRNO                 failed, or not done
//   t SEQ FILE INFO DEVICE INODE SIZE TIME   the file at TO goes to the trash first, as FILE
//   n SEQ                       the file at TO replaced without a way back
//   u SEQ                       reversed by an undo
//   b SEQ                       its file back by an undo, but not the file it replaced
//   end complete|stopped
//   undo begin|end              an undo starts (on stable storage before its first step), ends
// A later line about a step overrides an earlier one. Only whole lines count: a journal cut
// off mid-line is read up to its last line end. Version 1 had no x, c and undo lines: what
// stood at TO when planned is unknown there.

/// What a step does: Move and Copy take a listed file from the folder to the target.
enum class JournalOp : std::uint8_t { Move, Copy };

enum class StepResult : std::uint8_t { Unknown, Done, Failed };

struct JournalHeader {
    std::string id;       // a token without spaces, newest last in byte order
    std::string start;    // ISO 8601 with the offset from UTC
    std::string method;   // "rename" or "copy"
    std::string actions;  // "translit", "numbers" or "translit,numbers"; "translit" may go on
                          // with " scheme=KEY style=slug|name"
    std::string folder;   // absolute
    std::string target;   // absolute
    std::int64_t files = 0;
};

/// What stood at a step's new name when the run planned it.
enum class PlannedTarget : std::uint8_t {
    Unknown,  // the journal does not tell (version 1)
    Free,
    Held,  // Journal::heldAtPlan(step) stood there
};

/// One step of a run. An undo holds every step of its run at once, so a step is kept small: its
/// names stand in Journal::names and the files that few steps have in Journal::identities,
/// which the Journal's accessors read.
struct JournalStep {
    JournalOp op = JournalOp::Move;
    PlannedTarget planned = PlannedTarget::Unknown;
    StepResult result = StepResult::Unknown;
    bool notRestorable = false;
    bool undone = false;           // reversed in full
    bool fileBack = false;         // its file reversed, but not the file it replaced
    std::int32_t trashed = -1;     // the file at `to` kept in the trash: Journal::trashed[this]
    std::int32_t madeAt = -1;      // Journal::identities[this]: see Journal::made
    std::int32_t heldAt = -1;      // Journal::identities[this]: see Journal::heldAtPlan
    std::int32_t errorNumber = 0;  // why it failed, where the system told: its errno
    std::uint16_t fromSize = 0;
    std::uint16_t toSize = 0;
    std::uint64_t namesAt = 0;  // where `from` and then `to` stand in Journal::names
    FileIdentity before;        // the file at `from` just before the step

    std::error_code error() const { return systemError(errorNumber); }
};

enum class JournalEnding { None, Complete, Stopped };

struct Journal {
    JournalHeader header;
    std::vector<JournalStep> steps;  // by sequence number
    std::vector<TrashedFile> trashed;
    std::string names;                     // the steps' names, one after another
    std::vector<FileIdentity> identities;  // the files that steps made or found held
    JournalEnding ending = JournalEnding::None;
    int undos = 0;          // how many undos began
    bool undoOpen = false;  // the last undo has not told its end (it goes, or was killed)

    /// The step's old name, in the run's folder.
    std::string_view from(const JournalStep& step) const {
        return std::string_view(names).substr(step.namesAt, step.fromSize);
    }
    /// Its new name, in the run's target.
    std::string_view to(const JournalStep& step) const {
        return std::string_view(names).substr(step.namesAt + step.fromSize, step.toSize);
    }
    /// The file the step made (a copy; a move that copied), told before it took its name.
    const FileIdentity* made(const JournalStep& step) const { return identityAt(step.madeAt); }
    /// What stood at its new name when the run planned it (PlannedTarget::Held).
    const FileIdentity* heldAtPlan(const JournalStep& step) const {
        return identityAt(step.heldAt);
    }

    /// Adds a step from `from` to `to`; false where a name is longer than any name can be.
    bool addStep(JournalStep step, std::string_view from, std::string_view to);
    /// Keeps `identity` at `index` of `identities` (-1: a new place).
    void keepIdentity(std::int32_t& index, const FileIdentity& identity);

  private:
    const FileIdentity* identityAt(std::int32_t index) const {
        return index >= 0 ? &identities[static_cast<std::size_t>(index)] : nullptr;
    }
};

/// A run as the history lists it; Running where a run or an undo holds its journal now (which
/// the journal's text cannot tell).
enum class RunState { Complete, Interrupted, Undone, PartlyUndone, Running };
RunState runState(const Journal& journal);
std::string_view runStateName(RunState state);

/// How many listed files the run did.
std::int64_t doneCount(const Journal& journal);

/// Whether a step may have changed something: done, cut off before its result was told, or
/// failed after the file at its new name went to the trash.
bool mayHaveChanged(const JournalStep& step);

/// Whether `undone` is set on every step that changed something.
bool fullyUndone(const Journal& journal);

/// Whether an undo has reversed any step of the run, in full or in part.
bool anyUndone(const Journal& journal);

/// Whether the process that wrote the journal last may have ended midway (killed, or the
/// power cut): a run without its end, or an undo that began and did not end. What it did last
/// is then known only from the folders.
bool endedMidway(const Journal& journal);

std::string journalHeaderText(const JournalHeader& header);
void appendStepLine(std::string& out, std::int64_t seq, JournalOp op, const FileIdentity& before,
                    std::string_view from, std::string_view to);
void appendHeldLine(std::string& out, std::int64_t seq, const FileIdentity& held);
void appendMakingLine(std::string& out, std::int64_t seq, const FileIdentity& made);
void appendDoneLine(std::string& out, std::int64_t seq);
void appendMadeLine(std::string& out, std::int64_t seq, const FileIdentity& made);
/// The line of a failed step; the journal keeps the system's errno (0 for the program's own
/// conditions, which only the report tells).
void appendFailedLine(std::string& out, std::int64_t seq, std::error_code error);
void appendTrashedLine(std::string& out, std::int64_t seq, const TrashedFile& kept);
void appendNotRestorableLine(std::string& out, std::int64_t seq);
void appendUndoneLine(std::string& out, std::int64_t seq);
void appendFileBackLine(std::string& out, std::int64_t seq);
void appendEndLine(std::string& out, bool stopped);
void appendUndoLine(std::string& out, bool begins);

/// Reads a journal's text piece by piece, as it comes from its file, so that a long journal's
/// text is never held whole beside what is read of it. Only whole lines count: a journal cut
/// off mid-line is read up to its last line end.
class JournalReader {
  public:
    /// `textSize`: how long the whole text is, as far as known; it bounds the room made ahead.
    explicit JournalReader(std::uint64_t textSize);

    /// Takes the next piece of the text, which may end inside a line.
    void take(std::string_view piece);

    /// The journal read; nothing when the text is no journal of this program.
    std::optional<Journal> finish() &&;

  private:
    void readLine(std::string_view line);

    enum class State { First, Body, NotAJournal };
    State m_state = State::First;
    bool m_current = false;  // of this version, not version 1
    std::uint64_t m_textSize;
    std::string m_partial;  // the start of a line that goes on in the next piece
    Journal m_journal;
};

/// Reads a journal's text; nothing when it is no journal of this program.
std::optional<Journal> parseJournal(std::string_view text);

}  // namespace plitvane
