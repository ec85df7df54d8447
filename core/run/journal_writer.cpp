#include "core/run/journal_writer.h"

#include <algorithm>

#include "core/undo/run_journal.h"

namespace plitvane {

JournalWriter::JournalWriter(std::unique_ptr<JournalSink> sink, FileFunctions& files,
                             const RunPlan& plan, std::span<const std::string_view> listed,
                             Transfer transfer)
    : m_sink(std::move(sink)),
      m_files(files),
      m_plan(plan),
      m_listed(listed),
      m_op(transfer == Transfer::Copy ? JournalOp::Copy : JournalOp::Move) {}

// A look at the next group still going must end before the run's values go.
JournalWriter::~JournalWriter() {
    if (m_nextIdentities.valid()) {
        m_nextIdentities.wait();
    }
}

std::size_t JournalWriter::groupEnd(std::size_t begin) const {
    return std::min(m_plan.order.size(), begin + kGroup);
}

bool JournalWriter::takesFile(std::int32_t file) const {
    return takesAStep(m_plan.files[static_cast<std::size_t>(file)].state);
}

// Where the plan found the new name taken: by a file that is not part of the run, or by a
// listed file that leaves it first. Elsewhere it was free, and is not looked at again.
bool JournalWriter::newNameTaken(std::int32_t file) const {
    const PlannedFile& planned = m_plan.files[static_cast<std::size_t>(file)];
    return planned.state == PlanState::Exists || planned.other != kNoFile;
}

// The files of order[begin, end) that steps take, as they stand now, in the run's order. One
// that is gone has no identity: its step will fail and say why.
JournalWriter::StepFiles JournalWriter::identify(std::size_t begin, std::size_t end) const {
    StepFiles files;
    std::string name;
    for (std::size_t at = begin; at < end; ++at) {
        const std::int32_t file = m_plan.order[at];
        if (!takesFile(file)) {
            continue;
        }
        name.assign(m_listed[static_cast<std::size_t>(file)]);
        files.listed.push_back(m_files.identify(FolderSide::Source, name).valueOr({}));
        if (newNameTaken(file)) {
            name.assign(m_plan.newName(static_cast<std::size_t>(file)));
            const Result<FileIdentity> held = m_files.identify(FolderSide::Target, name);
            if (held) {
                files.atNewNames.emplace_back(files.listed.size() - 1, *held);
            }
        }
    }
    return files;
}

// Whatever happens after the lines are secured, an undo finds each file of the group under one
// of its two names. Only their lines must come before the steps, and no step of this group
// touches the next group's files: those are looked at meanwhile.
std::error_code JournalWriter::writeAhead(std::size_t begin, std::size_t end) {
    if (!keeps()) {
        return {};
    }
    const StepFiles files =
        m_nextIdentities.valid() ? m_nextIdentities.get() : identify(begin, end);
    if (end < m_plan.order.size()) {
        m_nextIdentities =
            std::async(std::launch::async, [this, end] { return identify(end, groupEnd(end)); });
    }
    std::size_t step = 0;
    auto held = files.atNewNames.begin();
    for (std::size_t at = begin; at < end; ++at) {
        const std::int32_t file = m_plan.order[at];
        if (!takesFile(file)) {
            continue;
        }
        appendStepLine(m_sink->lines(), m_nextSeq, m_op, files.listed[step],
                       m_listed[static_cast<std::size_t>(file)],
                       m_plan.newName(static_cast<std::size_t>(file)));
        if (held != files.atNewNames.end() && held->first == step) {
            appendHeldLine(m_sink->lines(), m_nextSeq, held->second);
            ++held;
        }
        ++m_nextSeq;
        ++step;
        if (m_sink->full()) {
            if (const std::error_code error = writeOut()) {
                return error;
            }
        }
    }
    return secure();
}

void JournalWriter::beginStep() {
    m_currentSeq = keeps() ? m_takenSeq++ : -1;
    m_madeTold = false;
}

std::int64_t JournalWriter::currentStep() const {
    return m_currentSeq < m_nextSeq ? m_currentSeq : -1;
}

// A line handed to the system outlives a kill of this process: the file it names is known as
// the run's from the moment it has a name.
std::error_code JournalWriter::noteMaking(const FileIdentity& made) {
    const std::int64_t step = currentStep();
    if (!keeps() || step < 0) {
        return {};
    }
    appendMakingLine(m_sink->lines(), step, made);
    m_madeTold = true;
    m_toldMade = made;
    return writeOut();
}

std::error_code JournalWriter::recordResult(bool done, std::error_code error,
                                            const FileIdentity& made, bool sourceWaits) {
    const std::int64_t step = currentStep();
    m_currentSeq = -1;
    if (!keeps() || step < 0) {
        return {};  // a step whose line could not be written ahead was never tried
    }
    std::string& lines = m_sink->lines();
    // Where the file system gave the new file times of its own as it took its name, the file
    // is told again as it stands.
    if (done && m_madeTold && made.inode != 0 && made != m_toldMade) {
        appendMakingLine(lines, step, made);
        if (const std::error_code writing = writeOut()) {
            return writing;
        }
    }
    if (done && sourceWaits && m_madeTold) {
        return {};
    }
    // A file made that its line did not tell yet is told at once, as it was made.
    const bool madeUntold = done && made.inode != 0 && !m_madeTold;
    if (!done) {
        appendFailedLine(lines, step, error);
    } else if (madeUntold) {
        appendMadeLine(lines, step, made);
    } else {
        appendDoneLine(lines, step);
    }
    m_doneUnwritten += done ? 1 : 0;
    return madeUntold || m_sink->full() ? writeOut() : std::error_code();
}

void JournalWriter::recordSettled(std::int64_t seq) {
    if (keeps() && seq >= 0) {
        appendDoneLine(m_sink->lines(), seq);
        ++m_doneUnwritten;
    }
}

void JournalWriter::noteTrashed(const TrashedFile& kept) {
    if (keeps() && currentStep() >= 0) {
        appendTrashedLine(m_sink->lines(), m_currentSeq, kept);
    }
}

void JournalWriter::noteNotRestorable() {
    if (keeps() && currentStep() >= 0) {
        appendNotRestorableLine(m_sink->lines(), m_currentSeq);
    }
}

std::error_code JournalWriter::writeOut() {
    return keeps() ? wrote(m_sink->writeOut()) : std::error_code();
}

std::error_code JournalWriter::secure() {
    return keeps() ? wrote(m_sink->secure()) : std::error_code();
}

std::error_code JournalWriter::wrote(std::error_code error) {
    if (!error) {
        m_doneUnwritten = 0;
    }
    return error;
}

std::error_code JournalWriter::finish(bool stopped) {
    if (!keeps()) {
        return {};
    }
    appendEndLine(m_sink->lines(), stopped);
    return secure();
}

}  // namespace plitvane
