#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "core/messages/message_catalogue.h"
#include "core/run/batch_report.h"
#include "core/undo/run_undo.h"

namespace plitvane {

// The texts that an undo shows, in UTF-8, in the catalogue's language (see batch_texts.h). A
// carriage return starts a new line.

inline constexpr std::string_view kNothingToUndoText = marked("Nothing to undo.");
inline constexpr std::string_view kUndoStopQuestionText =
    marked("Stop the undo after the current file?");
inline constexpr std::string_view kRunStillGoingText =
    marked("This run is still going: it can be undone once it ends.");
inline constexpr std::string_view kRunBeingUndoneText =
    marked("This run is being undone now: it can be undone again once that undo ends.");

inline constexpr std::string_view kUndoStoppedWhilePlanningText =
    marked("Undo stopped before it began: nothing was done.");

/// "Подготовка отмены…", then "Подготовка отмены: 512 из 10000": the start button's caption
/// while an undo looks at the files of the run before it asks.
std::string undoPlanningCaption(const MessageCatalogue& catalogue, std::int64_t looked = 0,
                                std::int64_t total = 0);

/// "Отмена: 5 из 12": the start button's caption while an undo goes.
std::string undoProgressCaption(const MessageCatalogue& catalogue, std::int64_t done,
                                std::int64_t total);

/// The message when the journal of the run `id` cannot be read.
std::string journalUnreadableText(const MessageCatalogue& catalogue, std::string_view id,
                                  std::error_code error);

/// "Отменить последнюю обработку (12 файлов)?", or with `id`: "Отменить обработку ID (12
/// файлов)?"; with files that the run replaced: "(12 файлов и 3 заменённых)".
std::string undoQuestion(const MessageCatalogue& catalogue, std::int64_t files,
                         std::int64_t replaced, std::string_view id = {});

/// The local dates an undo's texts tell runs by: "2026-12-16".
struct LocalDays {
    std::string today;
    std::string yesterday;
};

/// "Отменить переименование 20 000 файлов в /home/…/Фото (сегодня 15:32)?": what an undo of
/// `plan` reverses, in its folder (a copy's: its target; a move's: from its folder), shortened
/// as shortFolderText does, and the files it replaced that come back ("119 файлов и 3
/// заменённых").
std::string runUndoQuestion(const MessageCatalogue& catalogue, const UndoPlan& plan,
                            const LocalDays& days);

/// "Отменять нечего: обработка ID не оставила изменений.": the newest run left nothing to undo.
std::string noChangesLeftText(const MessageCatalogue& catalogue, std::string_view id);

/// "Отменять нечего: переименование в /home/…/Фото (сегодня 15:32) не оставило изменений.": the
/// same, telling the run as the window does.
std::string runLeftNoChangesText(const MessageCatalogue& catalogue, const Journal& journal,
                                 const LocalDays& days);

/// What a journal's run is called: a rename whose target is not its folder is a move.
RunKind runKindOf(const JournalHeader& header);

/// "сегодня 15:32", "вчера 09:05" or "12.12.2026 15:32": a run's start, from its ISO time.
std::string runTimeText(const MessageCatalogue& catalogue, std::string_view isoStart,
                        const LocalDays& days);

/// "/home/…/Фото": a folder's first and last parts, readable; the whole path when short.
std::string shortFolderText(std::string_view folder);

/// "выполнена", "прервана", "отменена", "отменена частично", "идёт".
std::string_view runStateText(const MessageCatalogue& catalogue, RunState state);

/// "elka.txt → Ёлка.txt: старое имя занято другим файлом": a step that could not be reversed,
/// with both names as `show` renders them.
std::string undoNoteLine(const MessageCatalogue& catalogue, const UndoNote& note,
                         std::string (*show)(std::string_view name));

/// "Отменено: 11, не удалось: 1"; with files that the run replaced back: "Отменено: 11,
/// возвращено заменённых: 3, не удалось: 1".
std::string undoCountsText(const MessageCatalogue& catalogue, const UndoReport& report);

/// The message at the end of an undo: the counts, then after kDetailsMark every step that
/// failed.
std::string undoCompletionText(const MessageCatalogue& catalogue, const UndoReport& report);

}  // namespace plitvane
