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
    "Видео-записи (*.avi; *.mpg; *.mpeg; *.wmv; *.flv)|*.avi; *.mpg; *.mpeg; *.wmv; *.flv|"
    // Today's video and audio types, beside the four above.
    "Видео (*.mp4; *.mkv; *.mov; *.webm; *.m4v; *.3gp)|*.mp4; *.mkv; *.mov; *.webm; *.m4v; *.3gp|"
    "Аудио (*.flac; *.ogg; *.m4a; *.wav; *.aac; *.opus)|*.flac; *.ogg; *.m4a; *.wav; *.aac; *.opus";

/// Why a mask string typed into the filter cannot be used ("*.jpg; *.jpeg" can): empty where
/// it can.
QString typedMasksProblem(const QString& masks);

}  // namespace plitvane::ui
