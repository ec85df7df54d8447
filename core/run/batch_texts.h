#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/run/batch_report.h"

namespace plitvane {

// The texts that a run shows, in UTF-8. A carriage return starts a new line.

/// In a completion message, a form feed parts what the run tells from the list of the files it
/// did not do, one a line, all of them: a window shows a long list apart, scrolling.
inline constexpr char kDetailsMark = '\f';

inline constexpr std::string_view kNoMethodText =
    "Вначале надо выбрать способ - копировать или просто переименовывать.";
inline constexpr std::string_view kNoActionText =
    "Необходимо выбрать хотя бы какое-нибудь действие.";
inline constexpr std::string_view kStartQuestionText = "\r\r\rНачинаем? :)\r\r\r";
inline constexpr std::string_view kCompletionText = "\rОбработка файлов закончена :)\r";
/// The heading of a stopped run's message, in the place of kCompletionText.
inline constexpr std::string_view kStoppedText = "\rОбработка остановлена.\r";
inline constexpr std::string_view kIdleCaption = "Поехали!";
inline constexpr std::string_view kStopQuestionText = "Остановить обработку после текущего файла?";
inline constexpr std::string_view kWindowUndoHint = "Отменить: Ctrl+Z";
inline constexpr std::string_view kConsoleUndoHint = "Отменить: plitvane-cli undo";
inline constexpr std::string_view kStoppedWhilePlanningText =
    "Обработка остановлена, не начавшись: ничего не сделано.";

/// How many failed files a message names at most where it has no room for a long list.
inline constexpr std::size_t kFailuresNamed = 20;

/// "Переименовать 120 файлов в «Фото»", "Скопировать 120 файлов из «Фото» в «Копии»",
/// "Переместить …": what a run will do to the `changing` files of its `listed`; where it will
/// change none, that nothing will be done. Folders are named by their last part.
std::string runSummary(RunKind kind, std::int64_t changing, std::int64_t listed,
                       std::string_view sourceFolder, std::string_view targetFolder);

/// kStartQuestionText with `summary` under it.
std::string startQuestion(std::string_view summary);

/// "Перемещение из «Фото» в «Архив»": the run that a report tells of.
std::string runHeading(const BatchReport& report);

/// "переименование", "перемещение" or "копирование".
std::string_view kindNoun(RunKind kind);

/// "будет переименовано", "будет перемещено" or "будет скопировано": what a preview counts.
std::string_view kindFuture(RunKind kind);

/// "«Фото»": a folder's last part, readable; a root as it is written.
std::string quotedFolderName(std::string_view folder);

/// "5 из 12": the start button's caption while file `position` (from 1) of `count` is taken.
std::string progressCaption(std::int64_t position, std::int64_t count);

/// The overwrite question for a new name (the file system's bytes, shown readably).
std::string overwriteQuestion(std::string_view newName);

/// The completion message: kCompletionText (a stopped run's: kStoppedText), the run's heading,
/// then the counts ("Готово: N" also when every file was done), what else the run has to tell,
/// `undoHint` where the run did something that can be undone, then after kDetailsMark the files not
/// done (failures first), each as noteLine gives it with names shown readably.
std::string completionText(const BatchReport& report, std::string_view undoHint = {});

/// "Ёлка.txt → elka.txt: имя уже занято файлом Елка.txt этой обработки": a file not done, with
/// both names as `show` renders them and the reason in words.
std::string noteLine(const FileNote& note, std::string (*show)(std::string_view name));

/// The reason in words why a file was not done; other names in it as `show` renders them.
std::string noteReason(const FileNote& note, std::string (*show)(std::string_view name));

/// "Удалено временных файлов, оставшихся от прерванной обработки: 2."
std::string staleTemporariesText(int count);

/// "Заменённых файлов отправлено в корзину: 2.", and the new names whose old files no trash
/// could keep; empty when nothing was replaced.
std::string replacedText(const BatchReport& report);

/// The message when a run's journal could not be finished: its folder, the reason, and how
/// many files done may be missing from it.
std::string journalUnfinishedText(const BatchReport& report);

/// The message when a run's folder cannot be recorded in its journal (a path too long).
std::string folderUnrecordableText(const std::string& folder, std::error_code error);

/// "Не начато 8 240 файлов: обработка остановлена": the files that a stop held back, in one
/// line where a list of them would drown the rest.
std::string notBegunText(std::int64_t count);

/// "186 965": digits in groups of three, a no-break space between them.
std::string groupedNumber(std::int64_t number);

/// "файл", "файла" or "файлов", as the count asks.
std::string filesWord(std::int64_t count);

/// Whether the genitive after `count` is singular ("21 файла", "1 заменённого"): the count ends
/// in 1, but not in 11; else it is plural ("2 файлов", "11 заменённых").
bool genitiveIsSingular(std::int64_t count);

/// The message when a run's journal cannot be started in `folder`.
std::string journalUnavailableText(const std::string& folder, std::error_code error);

/// The message when a run's source or target folder cannot be opened.
std::string folderUnavailableText(const std::string& folder, std::error_code error);

/// "Готово: 3, пропущено: 1, ошибок: 0", and ", не начато: 7" after a stop.
std::string countsText(const BatchReport& report);

/// The words for an error, in Russian where it is one that files and folders often meet
/// ("Отказано в доступе", "Нет места на устройстве"); else the system's for its own and the
/// program's for its own.
std::string errorText(std::error_code error);

}  // namespace plitvane
