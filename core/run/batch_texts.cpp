#include "core/run/batch_texts.h"

#include <algorithm>
#include <system_error>

#include "core/errors.h"
#include "names/name_text.h"

namespace plitvane {

namespace {

struct KindWords {
    CountedText verb;  // "Rename %1 file"
    std::string_view heading;
    std::string_view noun;
    std::string_view future;
};

KindWords wordsOf(RunKind kind) {
    switch (kind) {
        case RunKind::Rename:
            return {markedPlural("Rename %1 file", "Rename %1 files"), marked("Renaming"),
                    marked("renaming"), marked("will be renamed")};
        case RunKind::Move:
            return {markedPlural("Move %1 file", "Move %1 files"), marked("Moving"),
                    marked("moving"), marked("will be moved")};
        case RunKind::Copy:
            return {markedPlural("Copy %1 file", "Copy %1 files"), marked("Copying"),
                    marked("copying"), marked("will be copied")};
    }
    return {{"", ""}, "", "", ""};
}

// " in “Photos”" for a run in its own folder, " from “Photos” to “Copies”" for one into another
// folder.
std::string foldersText(const MessageCatalogue& catalogue, RunKind kind,
                        std::string_view sourceFolder, std::string_view targetFolder) {
    const std::string source = quotedFolderName(catalogue, sourceFolder);
    if (kind == RunKind::Rename || sourceFolder == targetFolder) {
        return fillIn(catalogue.tr(" in %1"), {source});
    }
    return fillIn(catalogue.tr(" from %1 to %2"),
                  {source, quotedFolderName(catalogue, targetFolder)});
}

std::string number(std::int64_t value) {
    return std::to_string(value);
}

}  // namespace

std::string quotedFolderName(const MessageCatalogue& catalogue, std::string_view folder) {
    std::string_view trimmed = folder;
    while (trimmed.size() > 1 && (trimmed.back() == '/' || trimmed.back() == '\\')) {
        trimmed.remove_suffix(1);
    }
    const std::size_t cut = trimmed.find_last_of("/\\");
    std::string_view part = cut == std::string_view::npos ? trimmed : trimmed.substr(cut + 1);
    // A root ("/", "C:\\") has no last part of its own: it is named as it is written.
    if (part.empty() || part.ends_with(':')) {
        part = folder;
    }
    return fillIn(catalogue.tr("“%1”"), {nameToDisplayUtf8(part)});
}

std::string_view kindNoun(const MessageCatalogue& catalogue, RunKind kind) {
    return catalogue.tr(wordsOf(kind).noun);
}

std::string_view kindFuture(const MessageCatalogue& catalogue, RunKind kind) {
    return catalogue.tr(wordsOf(kind).future);
}

std::string runSummary(const MessageCatalogue& catalogue, RunKind kind, std::int64_t changing,
                       std::int64_t listed, std::string_view sourceFolder,
                       std::string_view targetFolder) {
    if (listed == 0) {
        return std::string(catalogue.tr("There are no files in the list: nothing will be done."));
    }
    if (changing == 0) {
        return std::string(catalogue.tr("No file will change: nothing will be done."));
    }
    const KindWords words = wordsOf(kind);
    std::string text = fillIn(catalogue.trPlural(words.verb, changing), {groupedNumber(changing)});
    if (changing < listed) {
        text += fillIn(catalogue.tr(" (of %1 listed)"), {groupedNumber(listed)});
    }
    return text + foldersText(catalogue, kind, sourceFolder, targetFolder);
}

std::string startQuestion(const MessageCatalogue& catalogue, std::string_view summary) {
    return "\r\r\r" + std::string(catalogue.tr(kStartQuestionText)) + "\r\r\r" +
           std::string(summary) + "\r";
}

std::string runHeading(const MessageCatalogue& catalogue, const BatchReport& report) {
    return std::string(catalogue.tr(wordsOf(report.kind).heading)) +
           foldersText(catalogue, report.kind, report.sourceFolder, report.targetFolder);
}

std::string progressCaption(const MessageCatalogue& catalogue, std::int64_t position,
                            std::int64_t count) {
    return fillIn(catalogue.tr("%1 of %2"), {number(position), number(count)});
}

std::string overwriteQuestion(const MessageCatalogue& catalogue, std::string_view newName) {
    return fillIn(catalogue.tr("File %1 exists. Overwrite?"), {nameToDisplayUtf8(newName)}) + "\r";
}

// The heading first, then the counts, then what else the run has to tell, then the files not
// done.
std::string completionText(const MessageCatalogue& catalogue, const BatchReport& report,
                           std::string_view undoHint) {
    std::string text =
        "\r" + std::string(catalogue.tr(report.stopped ? kStoppedText : kCompletionText)) + "\r";
    text += "\r" + runHeading(catalogue, report) + "\r" + countsText(catalogue, report) + ".\r";
    if (report.staleTemporariesRemoved > 0) {
        text += "\r" + staleTemporariesText(catalogue, report.staleTemporariesRemoved) + "\r";
    }
    if (const std::string replaced = replacedText(catalogue, report); !replaced.empty()) {
        text += "\r" + replaced + "\r";
    }
    if (report.journalError) {
        text += "\r" + journalUnfinishedText(catalogue, report) + "\r";
    }
    if (!undoHint.empty()) {
        text += "\r";
        text += catalogue.tr(undoHint);
    }
    // The files that a stop held back are counted above, not listed: they share one reason.
    const bool listsAny =
        std::any_of(report.notDone.begin(), report.notDone.end(),
                    [](const FileNote& note) { return note.outcome != FileOutcome::Stopped; });
    if (!listsAny) {
        return text;
    }
    text += kDetailsMark;
    const char* separator = "";
    for (const bool failures : {true, false}) {
        for (const FileNote& note : report.notDone) {
            if (note.outcome == FileOutcome::Stopped || isFailure(note.outcome) != failures) {
                continue;
            }
            text += separator + noteLine(catalogue, note, nameToDisplayUtf8);
            separator = "\r";
        }
    }
    return text;
}

std::string notBegunText(const MessageCatalogue& catalogue, std::int64_t count) {
    return fillIn(catalogue.trPlural("%1 file not begun: processing stopped",
                                     "%1 files not begun: processing stopped", count),
                  {groupedNumber(count)});
}

std::string groupedNumber(std::int64_t number) {
    std::string digits = std::to_string(number);
    // A no-break space between groups of three, so that a number never breaks at a line end.
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), "\u00a0");
    }
    return digits;
}

std::string noteLine(const MessageCatalogue& catalogue, const FileNote& note,
                     std::string (*show)(std::string_view name)) {
    return show(note.listedName) + " → " + show(note.newName) + ": " +
           noteReason(catalogue, note, show);
}

std::string noteReason(const MessageCatalogue& catalogue, const FileNote& note,
                       std::string (*show)(std::string_view name)) {
    const auto said = [&catalogue](std::string_view messageId) {
        return std::string(catalogue.tr(messageId));
    };
    const auto saidWith = [&catalogue](std::string_view messageId, std::string_view value) {
        return fillIn(catalogue.tr(messageId), {value});
    };
    const bool inTrash = note.keptIn == KeptPlace::Trash;
    switch (note.outcome) {
        case FileOutcome::Done:
            return said(marked("done"));
        case FileOutcome::Unchanged:
            if (!note.replacedBy.empty()) {
                return saidWith(
                    inTrash ? marked("replaced by file %1 and sent to the trash")
                            : marked("replaced by file %1 and kept in a hidden folder beside "
                                     "this name"),
                    show(note.replacedBy));
            }
            return said(marked("the name does not change"));
        case FileOutcome::EmptyName:
            return said(marked("the new name is empty"));
        case FileOutcome::HiddenName:
            return said(marked("the new name begins with a dot: the file would become hidden"));
        case FileOutcome::Declined:
            return said(marked("the file of this name was not replaced, as answered"));
        case FileOutcome::Collision:
            return saidWith(marked("the name is already taken by file %1 of this run"),
                            show(note.otherName));
        case FileOutcome::Folder:
            return said(marked("a folder stands at the new name"));
        case FileOutcome::TooLong:
            return said(marked("the new name is longer than the file system allows"));
        case FileOutcome::NumberTooWide:
            return said(marked("its number has more digits than the width chosen"));
        case FileOutcome::InvalidName:
            return said(marked("Windows does not allow this file name"));
        case FileOutcome::Unwritable:
            return saidWith(marked("no file can be made in the destination folder: %1"),
                            errorText(catalogue, note.error));
        case FileOutcome::SourceUnwritable:
            return saidWith(marked("no file can be taken out of the source folder: %1"),
                            errorText(catalogue, note.error));
        case FileOutcome::SameFile:
            return said(marked("already another name of this same file"));
        case FileOutcome::LinkToTarget:
            return said(marked("this is a link to the file of the new name"));
        case FileOutcome::NotRegular:
            return said(marked("not a regular file"));
        case FileOutcome::Changed:
            return said(marked("the file changed while it was copied; the copy was not kept"));
        case FileOutcome::Stopped:
            return said(marked("not done: processing stopped"));
        case FileOutcome::Failed:
            if (!note.trashedAs.empty()) {
                return fillIn(
                    catalogue.tr(inTrash ? marked("%1; the file that stood at the new name is "
                                                  "left in the trash: %2")
                                         : marked("%1; the file that stood at the new name is "
                                                  "left hidden: %2")),
                    {errorText(catalogue, note.error), show(note.trashedAs)});
            }
            return errorText(catalogue, note.error);
        case FileOutcome::NotAttempted:
            return saidWith(marked("not done after an error: %1"),
                            errorText(catalogue, note.error));
        case FileOutcome::TrashFailed:
            return saidWith(inTrash ? marked("the file of the new name could not be sent to the "
                                             "trash (%1); it was not replaced")
                                    : marked("the file of the new name could not be kept (%1); "
                                             "it was not replaced"),
                            errorText(catalogue, note.error));
        case FileOutcome::JournalFailed:
            return saidWith(marked("not done: journal: %1"), errorText(catalogue, note.error));
    }
    return errorText(catalogue, note.error);
}

std::string staleTemporariesText(const MessageCatalogue& catalogue, int count) {
    return fillIn(catalogue.tr("Temporary files left by an interrupted run, removed: %1."),
                  {number(count)});
}

std::string replacedText(const MessageCatalogue& catalogue, const BatchReport& report) {
    std::string text;
    if (report.trashed > 0) {
        text += fillIn(
            catalogue.tr(report.keptIn == KeptPlace::Trash
                             ? marked("Replaced files sent to the trash: %1.")
                             : marked("Replaced files are kept in hidden folders beside the new "
                                      "names (.plitvane-kept-…); undo brings them back: %1.")),
            {number(report.trashed)});
    }
    if (!report.replacedForGood.empty()) {
        text += (text.empty() ? "" : "\r");
        text += fillIn(catalogue.tr("Replaced for good (no trash there): %1:"),
                       {number(static_cast<std::int64_t>(report.replacedForGood.size()))});
        std::size_t named = 0;
        for (const std::string& name : report.replacedForGood) {
            if (named++ == kFailuresNamed) {
                text += "\r…";
                break;
            }
            text += "\r" + nameToDisplayUtf8(name);
        }
    }
    return text;
}

std::string journalUnfinishedText(const MessageCatalogue& catalogue, const BatchReport& report) {
    std::string text = fillIn(
        catalogue.tr("The run's journal in folder %1 was not finished: %2."),
        {nameToDisplayUtf8(report.journalFolder), errorText(catalogue, report.journalError)});
    if (report.journalMissing > 0) {
        text += fillIn(
            catalogue.trPlural(" It may lack %1 file that was done; undo will find it by its name.",
                               " It may lack %1 files that were done; undo will find them by their "
                               "names.",
                               report.journalMissing),
            {groupedNumber(report.journalMissing)});
    }
    return text;
}

std::string folderUnrecordableText(const MessageCatalogue& catalogue, const std::string& folder,
                                   std::error_code error) {
    return fillIn(catalogue.tr("The folder's path cannot be written to the journal: %1: %2. "
                               "Without a journal the run cannot be undone; nothing was done."),
                  {nameToDisplayUtf8(folder), errorText(catalogue, error)});
}

std::string journalUnavailableText(const MessageCatalogue& catalogue, const std::string& folder,
                                   std::error_code error) {
    return fillIn(catalogue.tr("The run's journal could not be started in folder %1: %2. "
                               "Without a journal the run cannot be undone; nothing was done."),
                  {nameToDisplayUtf8(folder), errorText(catalogue, error)});
}

std::string folderUnavailableText(const MessageCatalogue& catalogue, const std::string& folder,
                                  std::error_code error) {
    return fillIn(catalogue.tr("Folder unavailable: %1: %2"),
                  {nameToDisplayUtf8(folder), errorText(catalogue, error)});
}

std::string countsText(const MessageCatalogue& catalogue, const BatchReport& report) {
    std::string text =
        fillIn(catalogue.tr("Done: %1, passed over: %2, errors: %3"),
               {number(report.done), number(report.passedOver), number(report.failed)});
    if (report.stopped) {
        text += fillIn(catalogue.tr(", not begun: %1"), {number(report.notBegun)});
    }
    return text;
}

namespace {

struct ReasonRow {
    std::errc condition;
    std::string_view words;
};

// The reasons a run or a view meets most, in the catalogue's language; the system's own words
// for them are English on most Linux systems and in the system's language on Windows.
constexpr ReasonRow kReasons[] = {
    {std::errc::permission_denied, marked("Permission denied")},
    {std::errc::operation_not_permitted, marked("Permission denied")},
    {std::errc::no_such_file_or_directory, marked("No such file or folder")},
    {std::errc::not_a_directory, marked("Not a folder")},
    {std::errc::is_a_directory, marked("Is a folder")},
    {std::errc::file_exists, marked("File exists")},
    {std::errc::read_only_file_system, marked("Read-only file system")},
    {std::errc::no_space_on_device, marked("No space left on device")},
    {std::errc::io_error, marked("Input/output error")},
    {std::errc::too_many_files_open, marked("Too many open files")},
    {std::errc::too_many_files_open_in_system, marked("Too many open files")},
    {std::errc::filename_too_long, marked("Name too long")},
    {std::errc::too_many_symbolic_link_levels, marked("Too many levels of symbolic links")},
    {std::errc::no_such_device, marked("Device disconnected")},
    {std::errc::no_such_device_or_address, marked("Device disconnected")},
    {std::errc::device_or_resource_busy, marked("Device or file busy")},
    {std::errc::directory_not_empty, marked("Folder not empty")},
    {std::errc::cross_device_link, marked("Another device")},
};

}  // namespace

std::string errorText(const MessageCatalogue& catalogue, std::error_code error) {
    for (const ReasonRow& row : kReasons) {
        if (error == row.condition) {
            return std::string(catalogue.tr(row.words));
        }
    }
    // The program's own conditions have message ids for words.
    if (error.category() == fileErrorCategory()) {
        return std::string(catalogue.tr(error.message()));
    }
    return error.message();
}

}  // namespace plitvane
