#pragma once

#include <QString>

namespace plitvane::ui {

/// The file-type filter of the file list, as the selector stores it: description, mask string,
/// description, mask string, cut at "|".
inline constexpr const char* kFileFilter =
    "Все файлы (*.*)|*.*|"
    "Изображения (*.jpg; *.jpeg; *.png; *.gif; *.tiff; *.psd)|"
    "*.jpg; *.jpeg; *.png; *.gif; *.tiff; *.psd|"
    "Аудио-записи (*.mp3; *.wma)|*.mp3; *.wma|"
    "Видео-записи (*.avi; *.mpg; *.mpeg; *.wmv; *.flv)|*.avi; *.mpg; *.mpeg; *.wmv; *.flv";
// Other types (today's video and audio, documents) are typed into the field as masks: entries
// that differ from these only by their types would read as the same choice twice.

/// Why a mask string typed into the filter cannot be used ("*.jpg; *.jpeg" can): empty where
/// it can.
QString typedMasksProblem(const QString& masks);

}  // namespace plitvane::ui
