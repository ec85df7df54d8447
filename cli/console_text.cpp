#include "cli/console_text.h"

#include "cli/console_language.h"

#include "core/run/batch_texts.h"

namespace plitvane::cli {

std::string consoleText(std::string_view dialogText) {
    if (dialogText == tr(kNoMethodText)) {
        return std::string(dialogText) + std::string(tr(" (-r: rename, -c: copy)"));
    }
    if (dialogText == tr(kNoActionText)) {
        return std::string(dialogText) + std::string(tr(" (-T: transliterate, -N: number)"));
    }
    std::string text(dialogText);
    for (char& c : text) {
        if (c == '\r') {
            c = '\n';
        }
    }
    const auto first = text.find_first_not_of('\n');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of('\n') - first + 1);
}

bool isYesAnswer(const std::string& answer) {
    for (const char* yes : {"y", "Y", "yes", "Yes", "д", "Д", "да", "Да"}) {
        if (answer == yes) {
            return true;
        }
    }
    return false;
}

bool isNoAnswer(const std::string& answer) {
    for (const char* no : {"n", "N", "no", "No", "н", "Н", "нет", "Нет"}) {
        if (answer == no) {
            return true;
        }
    }
    return false;
}

}  // namespace plitvane::cli
