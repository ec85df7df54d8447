#include "core/undo/run_journal.h"

#include <algorithm>

#include <charconv>

#include "core/errors.h"
#include "names/name_escape.h"

namespace plitvane {

namespace {

// The tab belongs to the prefix, so the version is exactly what stands between it and the first
// line end.
constexpr std::string_view kMagic = "plitvane-journal\t";
constexpr std::string_view kVersion = "2";

constexpr std::string_view opName(JournalOp op) {
    switch (op) {
        case JournalOp::Move:
            return "move";
        case JournalOp::Copy:
            return "copy";
    }
    return "move";
}

// Compares against opName's own words, so writing and reading cannot drift apart. An unknown word
// gives nothing, and readStepLine then drops the line.
std::optional<JournalOp> opNamed(std::string_view name) {
    for (const JournalOp op : {JournalOp::Move, JournalOp::Copy}) {
        if (opName(op) == name) {
            return op;
        }
    }
    return std::nullopt;
}

template <typename Number>
void appendNumber(std::string& out, Number value) {
    // The longest 64-bit values take 20 characters, sign included, so to_chars has room. It writes
    // no terminating zero, hence the append by range.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void appendTab(std::string& out) {
    out += '\t';
}

// "TAG<TAB>SEQ": the start of every line about a step.
void appendStepTag(std::string& out, char tag, std::int64_t seq) {
    out += tag;
    appendTab(out);
    appendNumber(out, seq);
}

// Starts with a tab, so it can follow a step tag or a name directly. Fields::identity reads the
// same order back.
void appendIdentity(std::string& out, const FileIdentity& file) {
    appendTab(out);
    appendNumber(out, file.device);
    appendTab(out);
    appendNumber(out, file.inode);
    appendTab(out);
    appendNumber(out, file.size);
    appendTab(out);
    appendNumber(out, file.modifiedSeconds);
    out += '.';
    char nanoseconds[10];
    const auto end =
        std::to_chars(nanoseconds, nanoseconds + sizeof nanoseconds, file.modifiedNanoseconds).ptr;
    // Pads to nine digits so that the part after the dot reads as a decimal fraction: 5
    // nanoseconds become "000000005", not "5", which would look like half a second. The value must
    // lie between 0 and 999999999, or the count of zeros and the buffer no longer fit.
    out.append(static_cast<std::size_t>(9 - (end - nanoseconds)), '0');
    out.append(nanoseconds, end);
}

// "TAG<TAB>SEQ<TAB>IDENTITY": a line that tells one file of a step.
void appendIdentityLine(std::string& out, char tag, std::int64_t seq, const FileIdentity& file) {
    appendStepTag(out, tag, seq);
    appendIdentity(out, file);
    out += '\n';
}

void appendName(std::string& out, std::string_view name) {
    appendTab(out);
    appendEscapedName(out, name);
}

// The number that all of `text` spells in decimal, if it does.
template <typename Number>
std::optional<Number> wholeNumber(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Both checks are needed: from_chars reports an empty or overflowing field as an error, but
    // stops without one at the first foreign character, so "12a" is refused only because `stop` is
    // not at the end.
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// The fields of one line, read in order.
class Fields {
  public:
    // Keeps a view only: the line's text must outlive this object and the fields that next()
    // returns.
    explicit Fields(std::string_view line) : m_rest(line) {}

    // An empty field and a missing one differ: "a<TAB>" gives "a", then an empty field, then
    // nothing. m_done marks the end, since an empty m_rest alone could mean either.
    std::optional<std::string_view> next() {
        if (m_done) {
            return std::nullopt;
        }
        const std::size_t tab = m_rest.find('\t');
        const std::string_view field = m_rest.substr(0, tab);
        if (tab == std::string_view::npos) {
            m_done = true;
        } else {
            m_rest.remove_prefix(tab + 1);
        }
        return field;
    }

    // Uses up its field even when that is no number, so the fields after it stay in step.
    template <typename Number>
    std::optional<Number> number() {
        const auto field = next();
        return field ? wholeNumber<Number>(*field) : std::nullopt;
    }

    std::optional<std::string> name() {
        const auto field = next();
        return field ? unescapeName(*field) : std::nullopt;
    }

    // DEVICE INODE SIZE SECONDS.NANOSECONDS
    std::optional<FileIdentity> identity() {
        const auto device = number<std::uint64_t>();
        const auto inode = number<std::uint64_t>();
        const auto size = number<std::int64_t>();
        const auto time = next();
        const std::size_t dot = time ? time->find('.') : std::string_view::npos;
        if (!device || !inode || !size || dot == std::string_view::npos) {
            return std::nullopt;
        }
        const auto seconds = wholeNumber<std::int64_t>(time->substr(0, dot));
        const auto nanoseconds = wholeNumber<std::int32_t>(time->substr(dot + 1));
        if (!seconds || !nanoseconds) {
            return std::nullopt;
        }
        return FileIdentity{.device = *device,
                            .inode = *inode,
                            .size = *size,
                            .modifiedSeconds = *seconds,
                            .modifiedNanoseconds = *nanoseconds};
    }

  private:
    std::string_view m_rest;
    bool m_done = false;
};

// Unreadable values do not reject the journal: a name becomes empty and the count 0. A key it does
// not know changes nothing and returns false.
bool readHeaderLine(std::string_view key, Fields& fields, JournalHeader& header) {
    std::string* text = nullptr;
    if (key == "id") {
        text = &header.id;
    } else if (key == "start") {
        text = &header.start;
    } else if (key == "method") {
        text = &header.method;
    } else if (key == "actions") {
        text = &header.actions;
    } else if (key == "folder") {
        text = &header.folder;
    } else if (key == "target") {
        text = &header.target;
    } else if (key == "files") {
        header.files = fields.number<std::int64_t>().value_or(0);
        return true;
    } else {
        return false;
    }
    *text = fields.name().value_or(std::string());
    return true;
}

void readStepLine(Fields& fields, Journal& journal) {
    const auto seq = fields.number<std::int64_t>();
    const auto opField = fields.next();
    const auto op = opField ? opNamed(*opField) : std::nullopt;
    const auto before = fields.identity();
    const auto from = fields.name();
    const auto to = fields.name();
    if (!seq || *seq != static_cast<std::int64_t>(journal.steps.size()) || !op || !before ||
        !from || !to) {
        return;
    }
    journal.addStep({.op = *op, .before = *before}, *from, *to);
}

void readAfterLine(char tag, Fields& fields, Journal& journal) {
    const auto seq = fields.number<std::int64_t>();
    if (!seq || *seq < 0 || *seq >= static_cast<std::int64_t>(journal.steps.size())) {
        return;
    }
    JournalStep& step = journal.steps[static_cast<std::size_t>(*seq)];
    switch (tag) {
        case 'd':
            step.result = StepResult::Done;
            break;
        case 'm':
            if (const auto made = fields.identity()) {
                step.result = StepResult::Done;
                journal.keepIdentity(step.madeAt, *made);
            }
            break;
        case 'c':
            if (const auto made = fields.identity()) {
                journal.keepIdentity(step.madeAt, *made);
            }
            break;
        case 'x':
            if (const auto held = fields.identity()) {
                step.planned = PlannedTarget::Held;
                journal.keepIdentity(step.heldAt, *held);
            }
            break;
        case 'f':
            step.result = StepResult::Failed;
            step.errorNumber = fields.number<std::int32_t>().value_or(0);
            break;
        case 't': {
            auto file = fields.name();
            auto info = fields.name();
            if (file && info) {
                step.trashed = static_cast<std::int32_t>(journal.trashed.size());
                // Journals of earlier versions do not tell which file went.
                journal.trashed.push_back({std::move(*file), std::move(*info),
                                           fields.identity().value_or(FileIdentity{})});
            }
            break;
        }
        case 'n':
            step.notRestorable = true;
            break;
        case 'u':
            step.undone = true;
            break;
        case 'b':
            step.fileBack = true;
            break;
        default:
            break;
    }
}

}  // namespace

bool Journal::addStep(JournalStep step, std::string_view from, std::string_view to) {
    constexpr std::size_t kLongestName = 0xFFFF;
    if (from.size() > kLongestName || to.size() > kLongestName) {
        return false;
    }
    step.namesAt = names.size();
    step.fromSize = static_cast<std::uint16_t>(from.size());
    step.toSize = static_cast<std::uint16_t>(to.size());
    names.append(from).append(to);
    steps.push_back(step);
    return true;
}

void Journal::keepIdentity(std::int32_t& index, const FileIdentity& identity) {
    if (index < 0) {
        index = static_cast<std::int32_t>(identities.size());
        identities.push_back(identity);
    } else {
        identities[static_cast<std::size_t>(index)] = identity;
    }
}

// Unknown counts as changed on purpose: planUndo passes over steps for which this is false, and a
// step cut off midway would otherwise never be looked at.
bool mayHaveChanged(const JournalStep& step) {
    return step.result != StepResult::Failed || step.trashed >= 0;
}

// Steps that were undone since still count, because an undo sets its own flags and leaves the
// result as Done.
std::int64_t doneCount(const Journal& journal) {
    std::int64_t done = 0;
    for (const JournalStep& step : journal.steps) {
        if (step.result == StepResult::Done) {
            ++done;
        }
    }
    return done;
}

// Also true where no step changed anything, even with no steps at all, so runState asks anyUndone
// first. `fileBack` alone is not enough here.
bool fullyUndone(const Journal& journal) {
    for (const JournalStep& step : journal.steps) {
        if (mayHaveChanged(step) && !step.undone) {
            return false;
        }
    }
    return true;
}

bool anyUndone(const Journal& journal) {
    for (const JournalStep& step : journal.steps) {
        if (step.undone || step.fileBack) {
            return true;
        }
    }
    return false;
}

bool endedMidway(const Journal& journal) {
    return journal.ending == JournalEnding::None || journal.undoOpen;
}

// Undoing outranks the ending: a stopped run with one step reversed is partly undone, not
// interrupted. Without any undoing, a run that has told no end counts as interrupted, like a
// stopped one.
RunState runState(const Journal& journal) {
    if (anyUndone(journal)) {
        return fullyUndone(journal) ? RunState::Undone : RunState::PartlyUndone;
    }
    return journal.ending == JournalEnding::Complete ? RunState::Complete : RunState::Interrupted;
}

std::string_view runStateName(RunState state) {
    switch (state) {
        case RunState::Complete:
            return "complete";
        case RunState::Interrupted:
            return "interrupted";
        case RunState::Undone:
            return "undone";
        case RunState::PartlyUndone:
            return "partly-undone";
        case RunState::Running:
            return "running";
    }
    return "complete";
}

// Writes the current version whatever the journal is for. The file count stands outside the loop
// because it is a number and needs no escaping.
std::string journalHeaderText(const JournalHeader& header) {
    std::string out(kMagic);
    out += kVersion;
    out += '\n';
    for (const auto& [key, value] :
         {std::pair<std::string_view, const std::string&>{"id", header.id},
          {"start", header.start},
          {"method", header.method},
          {"actions", header.actions},
          {"folder", header.folder},
          {"target", header.target}}) {
        out += key;
        appendName(out, value);
        out += '\n';
    }
    out += "files\t";
    appendNumber(out, header.files);
    out += '\n';
    return out;
}

void appendStepLine(std::string& out, std::int64_t seq, JournalOp op, const FileIdentity& before,
                    std::string_view from, std::string_view to) {
    appendStepTag(out, 's', seq);
    appendTab(out);
    out += opName(op);
    appendIdentity(out, before);
    appendName(out, from);
    appendName(out, to);
    out += '\n';
}

void appendHeldLine(std::string& out, std::int64_t seq, const FileIdentity& held) {
    appendIdentityLine(out, 'x', seq, held);
}

void appendMakingLine(std::string& out, std::int64_t seq, const FileIdentity& made) {
    appendIdentityLine(out, 'c', seq, made);
}

void appendDoneLine(std::string& out, std::int64_t seq) {
    appendStepTag(out, 'd', seq);
    out += '\n';
}

void appendMadeLine(std::string& out, std::int64_t seq, const FileIdentity& made) {
    appendIdentityLine(out, 'm', seq, made);
}

void appendFailedLine(std::string& out, std::int64_t seq, std::error_code error) {
    appendStepTag(out, 'f', seq);
    appendTab(out);
    // Only a generic-category code keeps its number. A default error_code, which recovery passes
    // for a step that never happened, is written as 0.
    appendNumber(out, error.category() == std::generic_category() ? error.value() : 0);
    out += '\n';
}

void appendTrashedLine(std::string& out, std::int64_t seq, const TrashedFile& kept) {
    appendStepTag(out, 't', seq);
    appendName(out, kept.file);
    appendName(out, kept.info);
    appendIdentity(out, kept.identity);
    out += '\n';
}

void appendNotRestorableLine(std::string& out, std::int64_t seq) {
    appendStepTag(out, 'n', seq);
    out += '\n';
}

void appendUndoneLine(std::string& out, std::int64_t seq) {
    appendStepTag(out, 'u', seq);
    out += '\n';
}

void appendFileBackLine(std::string& out, std::int64_t seq) {
    appendStepTag(out, 'b', seq);
    out += '\n';
}

void appendEndLine(std::string& out, bool stopped) {
    out += stopped ? "end\tstopped\n" : "end\tcomplete\n";
}

void appendUndoLine(std::string& out, bool begins) {
    out += begins ? "undo\tbegin\n" : "undo\tend\n";
}

JournalReader::JournalReader(std::uint64_t textSize) : m_textSize(textSize) {}

void JournalReader::take(std::string_view piece) {
    if (m_state == State::NotAJournal) {
        return;
    }
    if (!m_partial.empty()) {
        const std::size_t end = piece.find('\n');
        if (end == std::string_view::npos) {
            m_partial.append(piece);
            return;
        }
        m_partial.append(piece.substr(0, end));
        readLine(m_partial);
        m_partial.clear();
        piece.remove_prefix(end + 1);
    }
    for (std::size_t end; (end = piece.find('\n')) != std::string_view::npos;) {
        readLine(piece.substr(0, end));
        piece.remove_prefix(end + 1);
    }
    // Whatever follows the last line end waits for the rest of its line, or was cut off.
    m_partial.assign(piece);
}

std::optional<Journal> JournalReader::finish() && {
    if (m_state != State::Body) {
        return std::nullopt;
    }
    if (m_current) {
        for (JournalStep& step : m_journal.steps) {
            if (step.planned == PlannedTarget::Unknown) {
                step.planned = PlannedTarget::Free;
            }
        }
    }
    return std::move(m_journal);
}

void JournalReader::readLine(std::string_view line) {
    if (m_state == State::First) {
        const std::string_view version =
            line.starts_with(kMagic) ? line.substr(kMagic.size()) : std::string_view();
        m_current = version == kVersion;
        m_state = m_current || version == "1" ? State::Body : State::NotAJournal;
        return;
    }
    if (m_state != State::Body) {
        return;
    }
    Fields fields(line);
    const auto tag = fields.next();
    if (!tag || tag->empty()) {
        return;
    }
    if (*tag == "s") {
        // The header tells how many steps follow: room for them at once, so that a long
        // journal is not copied as it grows (no more than the text can hold, whatever the
        // header says).
        if (m_journal.steps.capacity() == 0 && m_journal.header.files > 0) {
            constexpr std::uint64_t kShortestStepLine = 16;
            m_journal.steps.reserve(static_cast<std::size_t>(
                std::min(static_cast<std::uint64_t>(m_journal.header.files),
                         m_textSize / kShortestStepLine + 1)));
            // The names are no longer than the text that holds them; the room not taken is
            // never touched.
            m_journal.names.reserve(static_cast<std::size_t>(m_textSize));
        }
        readStepLine(fields, m_journal);
    } else if (*tag == "end") {
        m_journal.ending = fields.next() == std::optional<std::string_view>("stopped")
                               ? JournalEnding::Stopped
                               : JournalEnding::Complete;
    } else if (*tag == "undo") {
        m_journal.undoOpen = fields.next() == std::optional<std::string_view>("begin");
        m_journal.undos += m_journal.undoOpen ? 1 : 0;
    } else if (tag->size() == 1) {
        readAfterLine(tag->front(), fields, m_journal);
    } else {
        readHeaderLine(*tag, fields, m_journal.header);
    }
}

std::optional<Journal> parseJournal(std::string_view text) {
    JournalReader reader(text.size());
    reader.take(text);
    return std::move(reader).finish();
}

}  // namespace plitvane
