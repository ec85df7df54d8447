#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_report.h"

namespace plitvane {

// The texts that a run shows, in UTF-8. A carriage return starts a new line.

inline constexpr std::string_view kNoMethodText =
    "Вначале надо выбрать способ - копировать или просто переименовывать.";
inline constexpr std::string_view kNoActionText =
    "Необходимо выбрать хотя бы какое-нибудь действие.";
inline constexpr std::string_view kStartQuestionText = "\r\r\rНачинаем? :)\r\r\r";
inline constexpr std::string_view kCompletionText = "\rОбработка файлов закончена :)\r";
inline constexpr std::string_view kIdleCaption = "Поехали!";

/// How many failed files the completion message names at most.
inline constexpr std::size_t kFailuresNamed = 20;

/// "5 из 12": the start button's caption while file `position` (from 1) of `count` is taken.
std::string progressCaption(std::int64_t position, std::int64_t count);

/// The overwrite question for a new name (the file system's bytes, shown readably).
std::string overwriteQuestion(std::string_view newName);

/// The completion message: exactly kCompletionText when nothing failed; else it also gives the
/// count of failures and names the first of them with the system's reason.
std::string completionText(const std::vector<FileFailure>& failures);

/// The system's words for an errno value.
std::string systemErrorText(int error);

}  // namespace plitvane
