#include "cli/translit_options.h"

#include "cli/console_language.h"

namespace plitvane::cli {

namespace {

std::string schemeKeys() {
    std::string keys;
    for (const SchemeDescription& scheme : translitSchemes()) {
        keys += (keys.empty() ? "" : ", ") + std::string(scheme.key);
    }
    return keys;
}

}  // namespace

std::string takeScheme(const std::string& value, TranslitChoice& choice) {
    if (const auto scheme = schemeByKey(value)) {
        choice.scheme = *scheme;
        return {};
    }
    return fillIn(tr("--scheme takes one of %1, not %2"), {schemeKeys(), value});
}

std::string takeStyle(const std::string& value, TranslitChoice& choice) {
    if (const auto style = styleByKey(value)) {
        choice.style = *style;
        return {};
    }
    return fillIn(tr("--style takes slug or name, not %1"), {value});
}

}  // namespace plitvane::cli
