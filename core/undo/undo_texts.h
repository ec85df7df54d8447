#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/undo/run_undo.h"

namespace plitvane {

// The texts that an undo shows, in UTF-8. A carriage return starts a new line.

inline constexpr std::string_view kNothingToUndoText = "Отменять нечего.";

/// "Отменить последнюю обработку (12 файлов)?", or with `id`: "Отменить обработку ID (12
/// файлов)?".
std::string undoQuestion(std::int64_t files, std::string_view id = {});

/// "elka.txt → Ёлка.txt: старое имя занято другим файлом": a step that could not be reversed,
/// with both names as `show` renders them.
std::string undoNoteLine(const UndoNote& note, std::string (*show)(std::string_view name));

/// "Отменено: 11, не удалось: 1".
std::string undoCountsText(const UndoReport& report);

/// The message at the end of an undo: the counts and the first steps that failed.
std::string undoCompletionText(const UndoReport& report);

}  // namespace plitvane
