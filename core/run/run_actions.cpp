#include "core/run/run_actions.h"

#include <vector>

namespace plitvane {

namespace {

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (!text.empty()) {
        const std::size_t end = text.find(separator);
        if (end != 0) {
            parts.push_back(text.substr(0, end));
        }
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return parts;
}

// "key=value" of a translit action.
void takeTranslitSetting(std::string_view setting, TranslitChoice& choice) {
    const std::size_t equals = setting.find('=');
    if (equals == std::string_view::npos) {
        return;
    }
    const std::string_view key = setting.substr(0, equals);
    const std::string_view value = setting.substr(equals + 1);
    if (key == "scheme") {
        choice.scheme = schemeByKey(value).value_or(choice.scheme);
    } else if (key == "style") {
        choice.style = styleByKey(value).value_or(choice.style);
    }
}

}  // namespace

std::string actionsText(const NameOptions& options) {
    std::string actions;
    if (options.transliteration) {
        actions = "translit";
        if (options.translit != TranslitChoice{}) {
            actions += " scheme=" + std::string(describeScheme(options.translit.scheme).key) +
                       " style=" + std::string(styleKey(options.translit.style));
        }
    }
    if (options.numbering) {
        actions += actions.empty() ? "numbers" : ",numbers";
    }
    return actions;
}

NameOptions actionsFrom(std::string_view text) {
    NameOptions options;
    for (const std::string_view action : split(text, ',')) {
        const std::vector<std::string_view> words = split(action, ' ');
        if (words.empty()) {
            continue;
        }
        if (words.front() == "translit") {
            options.transliteration = true;
            for (std::size_t i = 1; i < words.size(); ++i) {
                takeTranslitSetting(words[i], options.translit);
            }
        } else if (words.front() == "numbers") {
            options.numbering = true;
        }
    }
    return options;
}

}  // namespace plitvane
