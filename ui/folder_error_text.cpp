#include "ui/folder_error_text.h"

#include "core/run/batch_texts.h"
#include "names/name_text.h"
#include "ui/window_language.h"

namespace plitvane::ui {

std::string folderErrorText(const std::string& folder, std::error_code error) {
    const std::string shown = nameToDisplayUtf8(folder);
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) {
        return "Нет доступа к папке " + shown + ": " + errorText(windowCatalogue(), error);
    }
    if (error == std::errc::no_such_file_or_directory) {
        return "Папка " + shown + " не найдена";
    }
    if (error == std::errc::not_a_directory) {
        return shown + " — не папка";
    }
    return "Не удалось прочитать папку " + shown + ": " + errorText(windowCatalogue(), error);
}

std::string folderReplacedText(const std::string& folder, std::error_code error,
                               const std::string& opened) {
    return folderErrorText(folder, error) + ".\nОткрыта папка " + nameToDisplayUtf8(opened);
}

std::string folderSwappedText(const std::string& folder) {
    return "Под именем " + nameToDisplayUtf8(folder) +
           " теперь другая папка: прежнюю переименовали или переместили. Список прочитан "
           "заново; ничего не сделано.";
}

}  // namespace plitvane::ui
