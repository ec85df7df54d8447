#pragma once

#include <string>
#include <system_error>

namespace plitvane::ui {

/// The error box's words for a folder that a view could not enter or read, naming it, with the
/// reason in Russian: "Нет доступа к папке /x: Отказано в доступе", "Папка /x не найдена".
std::string folderErrorText(const std::string& folder, std::error_code error);

/// The words when a view went to `opened` because `folder` could not be read (gone, unmounted,
/// no access): folderErrorText's, then "Открыта папка /y".
std::string folderReplacedText(const std::string& folder, std::error_code error,
                               const std::string& opened);

/// The message when the folder under a shown folder's name is another one since it was read
/// (renamed or moved away, and another put in its place), so that a run was not started.
std::string folderSwappedText(const std::string& folder);

}  // namespace plitvane::ui
