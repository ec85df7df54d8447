#include "core/run/run_actions.h"

#include <charconv>
#include <optional>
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

constexpr std::pair<ListOrder, std::string_view> kOrders[] = {{ListOrder::Name, "name"},
                                                              {ListOrder::Modified, "mtime"},
                                                              {ListOrder::Size, "size"},
                                                              {ListOrder::Taken, "taken"}};

// The numbering's settings that differ from the defaults: " start=5 step=2 width=3 order=mtime
// reverse".
std::string numberSettings(const NumberingChoice& numbers) {
    const NumberingChoice defaults;
    std::string text;
    if (numbers.start != defaults.start) {
        text += " start=" + std::to_string(numbers.start);
    }
    if (numbers.step != defaults.step) {
        text += " step=" + std::to_string(numbers.step);
    }
    if (numbers.width != defaults.width) {
        text += " width=" + std::to_string(numbers.width);
    }
    if (numbers.order != defaults.order) {
        text += " order=" + std::string(orderKey(numbers.order));
    }
    if (numbers.reverse) {
        text += " reverse";
    }
    return text;
}

std::optional<std::int64_t> numberOf(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

void takeNumberSetting(std::string_view setting, NumberingChoice& numbers) {
    if (setting == "reverse") {
        numbers.reverse = true;
        return;
    }
    const std::size_t equals = setting.find('=');
    if (equals == std::string_view::npos) {
        return;
    }
    const std::string_view key = setting.substr(0, equals);
    const std::string_view value = setting.substr(equals + 1);
    const std::optional<std::int64_t> number = numberOf(value);
    if (key == "start" && number) {
        numbers.start = *number;
    } else if (key == "step" && number) {
        numbers.step = *number;
    } else if (key == "width" && number) {
        numbers.width = static_cast<int>(*number);
    } else if (key == "order") {
        numbers.order = orderByKey(value).value_or(numbers.order);
    }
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

std::string_view orderKey(ListOrder order) {
    for (const auto& [known, key] : kOrders) {
        if (known == order) {
            return key;
        }
    }
    return "name";
}

std::optional<ListOrder> orderByKey(std::string_view key) {
    for (const auto& [order, known] : kOrders) {
        if (known == key) {
            return order;
        }
    }
    return std::nullopt;
}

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
        actions += numberSettings(options.numbers);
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
            for (std::size_t i = 1; i < words.size(); ++i) {
                takeNumberSetting(words[i], options.numbers);
            }
        }
    }
    return options;
}

}  // namespace plitvane
