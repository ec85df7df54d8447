#pragma once

#include <string>
#include <string_view>

namespace plitvane::cli {

/// Whether a typed answer says yes ("y", "yes", "д", "да"...) or no ("n", "no", "н", "нет"...).
bool isYesAnswer(const std::string& answer);
bool isNoAnswer(const std::string& answer);

/// A dialog text for a console: carriage returns become line ends, blank lines around go. The
/// texts that ask for a choice name the options that make it, where the window's name its
/// buttons.
std::string consoleText(std::string_view dialogText);

}  // namespace plitvane::cli
