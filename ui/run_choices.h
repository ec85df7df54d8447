#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/run/window_port.h"

namespace plitvane::ui {

/// What a run reads of the window, taken on the window's thread at the click: the run on its
/// worker thread reads this value, never the window's controls or its list.
struct RunChoices {
    ActionMode mode = ActionMode::None;
    bool translit = false;
    TranslitChoice translitChoice = {};
    NumberingChoice numberingChoice = {};
    bool numbers = false;
    bool where = false;
    std::string sourceDir;
    std::string whereDir;
    std::vector<std::string> names;

    /// The choices and the list as `window` shows them now.
    static RunChoices readFrom(WindowPort& window) {
        RunChoices choices{.mode = window.GetActionMode(),
                           .translit = window.GetTranslitOption(),
                           .translitChoice = window.GetTranslitChoice(),
                           .numberingChoice = window.GetNumberingChoice(),
                           .numbers = window.GetNumbersOption(),
                           .where = window.GetWhereOption(),
                           .sourceDir = window.GetSourceDir(),
                           .whereDir = window.GetWhereDir(),
                           .names = {}};
        const std::int32_t count = window.GetListCount();
        choices.names.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            choices.names.push_back(window.GetListItem(i));
        }
        return choices;
    }
};

}  // namespace plitvane::ui
