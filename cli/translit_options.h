#pragma once

#include <string>

#include "names/translit_scheme.h"

namespace plitvane::cli {

/// Takes the value of --scheme into `choice`; says what is wrong with it (naming the valid
/// keys), empty where nothing is.
std::string takeScheme(const std::string& value, TranslitChoice& choice);

/// The same for --style.
std::string takeStyle(const std::string& value, TranslitChoice& choice);

}  // namespace plitvane::cli
