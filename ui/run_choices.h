#pragma once

#include <cstdint>
#include <memory>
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
    std::shared_ptr<const std::vector<std::string>> names =
        std::make_shared<const std::vector<std::string>>();

    /// The choices as `window` shows them now, over the list's `names`: the list never changes
    /// a reading it has shared, so the run takes them without a copy.
    static RunChoices readFrom(WindowPort& window,
                               std::shared_ptr<const std::vector<std::string>> names) {
        RunChoices choices{.mode = window.GetActionMode(),
                           .translit = window.GetTranslitOption(),
                           .translitChoice = window.GetTranslitChoice(),
                           .numberingChoice = window.GetNumberingChoice(),
                           .numbers = window.GetNumbersOption(),
                           .where = window.GetWhereOption(),
                           .sourceDir = window.GetSourceDir(),
                           .whereDir = window.GetWhereDir(),
                           .names = std::move(names)};
        return choices;
    }
};

}  // namespace plitvane::ui
