#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/messages/message_catalogue.h"
#include "core/run/batch_report.h"

namespace plitvane {

// The texts that a run shows, in UTF-8, in the language of the catalogue that the front end
// gives. A carriage return starts a new line. The constants are message ids: a front end shows
// them through its catalogue.

/// In a completion message, a form feed parts what the run tells from the list of the files it
/// did not do, one a line, all of them: a window shows a long list apart, scrolling.
inline constexpr char kDetailsMark = '\f';

inline constexpr std::string_view kNoMethodText =
    marked("First choose a method: copy, or just rename.");
inline constexpr std::string_view kNoActionText = marked("Choose at least one action.");
inline constexpr std::string_view kStartQuestionText = marked("Shall we start? :)");
inline constexpr std::string_view kCompletionText = marked("Processing finished :)");
/// The heading of a stopped run's message, in the place of kCompletionText.
inline constexpr std::string_view kStoppedText = marked("Processing stopped.");
inline constexpr std::string_view kIdleCaption = marked("Go!");
inline constexpr std::string_view kStopQuestionText =
    marked("Stop processing after the current file?");
inline constexpr std::string_view kWindowUndoHint = marked("Undo: Ctrl+Z");
inline constexpr std::string_view kConsoleUndoHint = marked("Undo: plitvane-cli undo");
inline constexpr std::string_view kStoppedWhilePlanningText =
    marked("Processing stopped before it began: nothing was done.");

/// How many failed files a message names at most where it has no room for a long list.
inline constexpr std::size_t kFailuresNamed = 20;

/// "Переименовать 120 файлов в «Фото»", "Скопировать 120 файлов из «Фото» в «Копии»",
/// "Переместить …": what a run will do to the `changing` files of its `listed`; where it will
/// change none, that nothing will be done. Folders are named by their last part.
std::string runSummary(const MessageCatalogue& catalogue, RunKind kind, std::int64_t changing,
                       std::int64_t listed, std::string_view sourceFolder,
                       std::string_view targetFolder);

/// kStartQuestionText, three blank lines above and below it, with `summary` under it.
std::string startQuestion(const MessageCatalogue& catalogue, std::string_view summary);

/// "Перемещение из «Фото» в «Архив»": the run that a report tells of.
std::string runHeading(const MessageCatalogue& catalogue, const BatchReport& report);

/// "переименование", "перемещение" or "копирование".
std::string_view kindNoun(const MessageCatalogue& catalogue, RunKind kind);

/// "будет переименовано", "будет перемещено" or "будет скопировано": what a preview counts.
std::string_view kindFuture(const MessageCatalogue& catalogue, RunKind kind);

/// "«Фото»": a folder's last part, readable; a root as it is written.
std::string quotedFolderName(const MessageCatalogue& catalogue, std::string_view folder);

/// "5 из 12": the start button's caption while file `position` (from 1) of `count` is taken.
std::string progressCaption(const MessageCatalogue& catalogue, std::int64_t position,
                            std::int64_t count);

/// The overwrite question for a new name (the file system's bytes, shown readably).
std::string overwriteQuestion(const MessageCatalogue& catalogue, std::string_view newName);

/// The completion message: kCompletionText (a stopped run's: kStoppedText) between blank lines,
/// the run's heading,
/// then the counts ("Готово: N" also when every file was done), what else the run has to tell,
/// `undoHint` where the run did something that can be undone, then after kDetailsMark the files not
/// done (failures first), each as noteLine gives it with names shown readably.
std::string completionText(const MessageCatalogue& catalogue, const BatchReport& report,
                           std::string_view undoHint = {});

/// "Ёлка.txt → elka.txt: имя уже занято файлом Елка.txt этой обработки": a file not done, with
/// both names as `show` renders them and the reason in words.
std::string noteLine(const MessageCatalogue& catalogue, const FileNote& note,
                     std::string (*show)(std::string_view name));

/// The reason in words why a file was not done; other names in it as `show` renders them.
std::string noteReason(const MessageCatalogue& catalogue, const FileNote& note,
                       std::string (*show)(std::string_view name));

/// "Удалено временных файлов, оставшихся от прерванной обработки: 2."
std::string staleTemporariesText(const MessageCatalogue& catalogue, int count);

/// "Заменённых файлов отправлено в корзину: 2.", and the new names whose old files no trash
/// could keep; empty when nothing was replaced.
std::string replacedText(const MessageCatalogue& catalogue, const BatchReport& report);

/// The message when a run's journal could not be finished: its folder, the reason, and how
/// many files done may be missing from it.
std::string journalUnfinishedText(const MessageCatalogue& catalogue, const BatchReport& report);

/// The message when a run's folder cannot be recorded in its journal (a path too long).
std::string folderUnrecordableText(const MessageCatalogue& catalogue, const std::string& folder,
                                   std::error_code error);

/// "Не начато 8 240 файлов: обработка остановлена": the files that a stop held back, in one
/// line where a list of them would drown the rest.
std::string notBegunText(const MessageCatalogue& catalogue, std::int64_t count);

/// "186 965": digits in groups of three, a no-break space between them.
std::string groupedNumber(std::int64_t number);

/// The message when a run's journal cannot be started in `folder`.
std::string journalUnavailableText(const MessageCatalogue& catalogue, const std::string& folder,
                                   std::error_code error);

/// The message when a run's source or target folder cannot be opened.
std::string folderUnavailableText(const MessageCatalogue& catalogue, const std::string& folder,
                                  std::error_code error);

/// "Готово: 3, пропущено: 1, ошибок: 0", and ", не начато: 7" after a stop.
std::string countsText(const MessageCatalogue& catalogue, const BatchReport& report);

/// The words for an error, in Russian where it is one that files and folders often meet
/// ("Отказано в доступе", "Нет места на устройстве"); else the system's for its own and the
/// program's for its own.
std::string errorText(const MessageCatalogue& catalogue, std::error_code error);

}  // namespace plitvane
