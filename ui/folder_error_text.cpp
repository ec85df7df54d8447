#include "ui/folder_error_text.h"

#include "names/name_text.h"

namespace plitvane::ui {

namespace {

// The system's reason in Russian where it is one a folder often meets; else the system's own.
std::string reasonText(std::error_code error) {
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) {
        return "Отказано в доступе";
    }
    if (error == std::errc::too_many_files_open ||
        error == std::errc::too_many_files_open_in_system) {
        return "Слишком много открытых файлов";
    }
    if (error == std::errc::io_error) {
        return "Ошибка ввода-вывода";
    }
    if (error == std::errc::filename_too_long) {
        return "Слишком длинный путь";
    }
    if (error == std::errc::too_many_symbolic_link_levels) {
        return "Слишком много символических ссылок";
    }
    if (error == std::errc::no_such_device || error == std::errc::no_such_device_or_address) {
        return "Устройство отключено";
    }
    return error.message();
}

}  // namespace

std::string folderErrorText(const std::string& folder, std::error_code error) {
    const std::string shown = nameToDisplayUtf8(folder);
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) {
        return "Нет доступа к папке " + shown + ": " + reasonText(error);
    }
    if (error == std::errc::no_such_file_or_directory) {
        return "Папка " + shown + " не найдена";
    }
    if (error == std::errc::not_a_directory) {
        return shown + " — не папка";
    }
    return "Не удалось прочитать папку " + shown + ": " + reasonText(error);
}

std::string folderReplacedText(const std::string& folder, std::error_code error,
                               const std::string& opened) {
    return folderErrorText(folder, error) + ".\nОткрыта папка " + nameToDisplayUtf8(opened);
}

}  // namespace plitvane::ui
