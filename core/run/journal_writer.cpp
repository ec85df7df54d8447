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

// The files of order[begin, end) that steps take, as they stand now, in the run's order. One
// that is gone has no identity: its step will fail and say why.
std::vector<FileIdentity> JournalWriter::identify(std::size_t begin, std::size_t end) const {
    std::vector<FileIdentity> identities;
    std::string listed;
    for (std::size_t at = begin; at < end; ++at) {
        const std::int32_t file = m_plan.order[at];
        if (takesFile(file)) {
            listed.assign(m_listed[static_cast<std::size_t>(file)]);
            identities.push_back(m_files.identify(FolderSide::Source, listed).valueOr({}));
        }
    }
    return identities;
}

// Whatever happens after the lines are secured, an undo finds each file of the group under one
// of its two names. Only their lines must come before the steps, and no step of this group
// touches the next group's files: those are looked at meanwhile.
std::error_code JournalWriter::writeAhead(std::size_t begin, std::size_t end) {
    if (!keeps()) {
        return {};
    }
    const std::vector<FileIdentity> identities =
        m_nextIdentities.valid() ? m_nextIdentities.get() : identify(begin, end);
    if (end < m_plan.order.size()) {
        m_nextIdentities =
            std::async(std::launch::async, [this, end] { return identify(end, groupEnd(end)); });
    }
    auto identity = identities.begin();
    for (std::size_t at = begin; at < end; ++at) {
        const std::int32_t file = m_plan.order[at];
        if (!takesFile(file)) {
            continue;
        }
        appendStepLine(m_sink->lines(), m_nextSeq++, m_op, *identity++,
                       m_listed[static_cast<std::size_t>(file)],
                       m_plan.newName(static_cast<std::size_t>(file)));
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
}

std::int64_t JournalWriter::currentStep() const {
    return m_currentSeq < m_nextSeq ? m_currentSeq : -1;
}

std::error_code JournalWriter::recordResult(bool done, std::error_code error,
                                            const FileIdentity& made) {
    const std::int64_t step = currentStep();
    m_currentSeq = -1;
    if (!keeps() || step < 0) {
        return {};  // a step whose line could not be written ahead was never tried
    }
    std::string& lines = m_sink->lines();
    if (!done) {
        appendFailedLine(lines, step, error);
    } else if (made.inode != 0) {
        appendMadeLine(lines, step, made);
    } else {
        appendDoneLine(lines, step);
    }
    m_doneUnwritten += done ? 1 : 0;
    const bool madeFile = done && made.inode != 0;
    return madeFile || m_sink->full() ? writeOut() : std::error_code();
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
