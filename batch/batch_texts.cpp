#include "batch/batch_texts.h"

#include <system_error>

#include "names/name_text.h"

namespace plitvane {

std::string progressCaption(std::int64_t position, std::int64_t count) {
    return std::to_string(position) + " из " + std::to_string(count);
}

std::string overwriteQuestion(std::string_view newName) {
    return "Файлов " + nameToDisplayUtf8(newName) + " существует. Перезаписать?\r";
}

std::string completionText(const std::vector<FileFailure>& failures) {
    std::string text(kCompletionText);
    if (failures.empty()) {
        return text;
    }
    text += "\rНе удалось обработать файлов: " + std::to_string(failures.size()) + ".\r";
    for (std::size_t i = 0; i < failures.size() && i < kFailuresNamed; ++i) {
        text += "\r" + nameToDisplayUtf8(failures[i].listedName) + ": " +
                systemErrorText(failures[i].error);
    }
    if (failures.size() > kFailuresNamed) {
        text += "\r…";
    }
    return text;
}

std::string systemErrorText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

}  // namespace plitvane
