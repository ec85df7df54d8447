#pragma once

namespace plitvane::ui {

/// The file-type filter of the file list, as the selector stores it: description, mask string,
/// description, mask string, cut at "|".
inline constexpr const char* kFileFilter =
    "Все файлы (*.*)|*.*|"
    "Изображения (*.jpg; *.jpeg; *.png; *.gif; *.tiff; *.psd)|"
    "*.jpg; *.jpeg; *.png; *.gif; *.tiff; *.psd|"
    "Аудио-записи (*.mp3; *.wma)|*.mp3; *.wma|"
    "Видео-записи (*.avi; *.mpg; *.mpeg; *.wmv; *.flv)|*.avi; *.mpg; *.mpeg; *.wmv; *.flv";

}  // namespace plitvane::ui
