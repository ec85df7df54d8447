#include "core/undo/undo_texts.h"

#include "core/run/batch_texts.h"
#include "names/name_text.h"

namespace plitvane {

namespace {

std::string undoReason(const MessageCatalogue& catalogue, const UndoNote& note) {
    std::string_view reason;
    switch (note.action) {
        case UndoAction::Missing:
            reason = marked("the file was found under neither its new nor its old name");
            break;
        case UndoAction::NameTaken:
            reason = marked("another file has the old name");
            break;
        case UndoAction::Changed:
            reason = marked("the copy changed after the run; it was left");
            break;
        case UndoAction::SameFile:
            reason = marked(
                "the old name is another hard link to this same file; nothing was "
                "moved");
            break;
        case UndoAction::NotRestorable:
            reason = marked("the replaced file was not kept: there was no trash");
            break;
        case UndoAction::TrashGone:
            reason = marked("the replaced file is no longer in the trash");
            break;
        case UndoAction::OtherFile:
            reason = marked("another file now has the new name; it was left as it is");
            break;
        case UndoAction::Folder:
            reason = marked("a folder now has the new name; it was left as it is");
            break;
        case UndoAction::MoveBack:
        case UndoAction::RemoveCopy:
        case UndoAction::Restore:
        case UndoAction::Nothing:
            break;
    }
    return reason.empty() ? errorText(catalogue, note.error) : std::string(catalogue.tr(reason));
}

// How many characters a name shows: as many as it reads as.
std::size_t shownLength(std::string_view name) {
    std::size_t count = 0;
    forEachNameCharacter(name, [&count](char32_t) { ++count; });
    return count;
}

}  // namespace

std::string undoPlanningCaption(const MessageCatalogue& catalogue, std::int64_t looked,
                                std::int64_t total) {
    if (total == 0) {
        return std::string(catalogue.tr("Preparing the undo\u2026"));
    }
    return fillIn(catalogue.tr("Preparing the undo: %1"),
                  {progressCaption(catalogue, looked, total)});
}

std::string undoProgressCaption(const MessageCatalogue& catalogue, std::int64_t done,
                                std::int64_t total) {
    return fillIn(catalogue.tr("Undo: %1"), {progressCaption(catalogue, done, total)});
}

std::string journalUnreadableText(const MessageCatalogue& catalogue, std::string_view id,
                                  std::error_code error) {
    return fillIn(catalogue.tr("The journal of run %1 cannot be read: %2"),
                  {id, errorText(catalogue, error)});
}

RunKind runKindOf(const JournalHeader& header) {
    if (header.method == "copy") {
        return RunKind::Copy;
    }
    return header.target.empty() || header.target == header.folder ? RunKind::Rename
                                                                   : RunKind::Move;
}

std::string runTimeText(const MessageCatalogue& catalogue, std::string_view isoStart,
                        const LocalDays& days) {
    constexpr std::size_t kDate = 10;   // 2026-12-16
    constexpr std::size_t kClock = 11;  // T15:32
    if (isoStart.size() < kClock + 5) {
        return std::string(isoStart);
    }
    const std::string_view date = isoStart.substr(0, kDate);
    const std::string_view clock = isoStart.substr(kClock, 5);
    if (date == days.today) {
        return fillIn(catalogue.tr("today %1"), {clock});
    }
    if (date == days.yesterday) {
        return fillIn(catalogue.tr("yesterday %1"), {clock});
    }
    // %1 the day, %2 the month, %3 the year, %4 the time: each language orders them its way.
    return fillIn(catalogue.tr("%3-%2-%1 %4"),
                  {date.substr(8, 2), date.substr(5, 2), date.substr(0, 4), clock});
}

std::string shortFolderText(std::string_view folder) {
    constexpr std::size_t kMostCharacters = 40;
    if (shownLength(folder) <= kMostCharacters) {
        return nameToDisplayUtf8(folder);
    }
    // The root's part stays, then as many of the last parts as fit; the last one always.
    const char separator = folder.find('/') == std::string_view::npos ? '\\' : '/';
    const std::size_t firstEnd = folder.find(separator, 1);
    if (firstEnd == std::string_view::npos) {
        return nameToDisplayUtf8(folder);
    }
    const std::string_view head = folder.substr(0, firstEnd + 1);
    const std::size_t headLength = shownLength(head) + 1;  // and "…"
    std::size_t tailStart = folder.rfind(separator);
    while (tailStart > firstEnd) {
        const std::size_t before = folder.rfind(separator, tailStart - 1);
        if (before <= firstEnd ||
            headLength + shownLength(folder.substr(before)) > kMostCharacters) {
            break;
        }
        tailStart = before;
    }
    if (tailStart <= firstEnd) {
        return nameToDisplayUtf8(folder);
    }
    return nameToDisplayUtf8(head) + "…" + nameToDisplayUtf8(folder.substr(tailStart));
}

std::string noChangesLeftText(const MessageCatalogue& catalogue, std::string_view id) {
    return fillIn(catalogue.tr("Nothing to undo: run %1 left no changes."), {id});
}

namespace {

// " in /home/…/Photos": copies are told by where they were made, renamed and moved files by the
// folder they were in.
std::string whereText(const MessageCatalogue& catalogue, const JournalHeader& header) {
    switch (runKindOf(header)) {
        case RunKind::Copy:
            return fillIn(catalogue.tr(" in %1"), {shortFolderText(header.target)});
        case RunKind::Move:
            return fillIn(catalogue.tr(" from %1"), {shortFolderText(header.folder)});
        case RunKind::Rename:
            break;
    }
    return fillIn(catalogue.tr(" in %1"), {shortFolderText(header.folder)});
}

// " and 3 replaced": the files that the run replaced, which come back too.
std::string replacedPart(const MessageCatalogue& catalogue, std::int64_t replaced) {
    if (replaced == 0) {
        return {};
    }
    return fillIn(catalogue.trPlural(" and %1 replaced file", " and %1 replaced files", replaced),
                  {groupedNumber(replaced)});
}

}  // namespace

std::string runLeftNoChangesText(const MessageCatalogue& catalogue, const Journal& journal,
                                 const LocalDays& days) {
    const JournalHeader& header = journal.header;
    return fillIn(catalogue.tr("Nothing to undo: the %1%2 (%3) left no changes."),
                  {kindNoun(catalogue, runKindOf(header)), whereText(catalogue, header),
                   runTimeText(catalogue, header.start, days)});
}

std::string runUndoQuestion(const MessageCatalogue& catalogue, const UndoPlan& plan,
                            const LocalDays& days) {
    const JournalHeader& header = plan.journal.header;
    const std::int64_t files = doneCount(plan.journal);
    return fillIn(catalogue.trPlural("Undo the %1 of %2 file%3%4 (%5)?",
                                     "Undo the %1 of %2 files%3%4 (%5)?", files),
                  {kindNoun(catalogue, runKindOf(header)), groupedNumber(files),
                   replacedPart(catalogue, replacedToRestore(plan)), whereText(catalogue, header),
                   runTimeText(catalogue, header.start, days)});
}

std::string_view runStateText(const MessageCatalogue& catalogue, RunState state) {
    switch (state) {
        case RunState::Complete:
            return catalogue.tr("complete");
        case RunState::Interrupted:
            return catalogue.tr("interrupted");
        case RunState::Undone:
            return catalogue.tr("undone");
        case RunState::PartlyUndone:
            return catalogue.tr("partly undone");
        case RunState::Running:
            return catalogue.tr("running");
    }
    return "";
}

std::string undoQuestion(const MessageCatalogue& catalogue, std::int64_t files,
                         std::int64_t replaced, std::string_view id) {
    const std::string which = id.empty() ? std::string(catalogue.tr("the last run"))
                                         : fillIn(catalogue.tr("run %1"), {id});
    return fillIn(catalogue.trPlural("Undo %1 (%2 file%3)?", "Undo %1 (%2 files%3)?", files),
                  {which, std::to_string(files), replacedPart(catalogue, replaced)});
}

std::string undoNoteLine(const MessageCatalogue& catalogue, const UndoNote& note,
                         std::string (*show)(std::string_view name)) {
    std::string line = show(note.from);
    if (!note.to.empty()) {
        line += (line.empty() ? "" : " → ") + show(note.to);
    }
    return line + ": " + undoReason(catalogue, note);
}

std::string undoCountsText(const MessageCatalogue& catalogue, const UndoReport& report) {
    std::string text = fillIn(catalogue.tr("Undone: %1"), {std::to_string(report.reversed)});
    if (report.restored > 0) {
        text += fillIn(catalogue.tr(", replaced files brought back: %1"),
                       {std::to_string(report.restored)});
    }
    return text + fillIn(catalogue.tr(", failed: %1"), {std::to_string(report.failures.size())});
}

std::string undoCompletionText(const MessageCatalogue& catalogue, const UndoReport& report) {
    std::string text = "\r" +
                       std::string(catalogue.tr(report.stopped ? marked("Undo stopped.")
                                                               : marked("Undo finished."))) +
                       "\r\r";
    text += undoCountsText(catalogue, report) + ".\r";
    const char* separator = "";
    if (!report.failures.empty()) {
        text += kDetailsMark;
    }
    for (const UndoNote& note : report.failures) {
        text += separator + undoNoteLine(catalogue, note, nameToDisplayUtf8);
        separator = "\r";
    }
    return text;
}

}  // namespace plitvane
