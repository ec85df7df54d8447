#pragma once

#include <string>
#include <string_view>

#include "names/compose_new_name.h"

namespace plitvane {

/// The actions of a run as its journal keeps them, with the choices that differ from the
/// defaults, so that a run's names can be explained later: "translit", "numbers",
/// "translit,numbers", "translit scheme=icao style=name,numbers".
std::string actionsText(const NameOptions& options);

/// What actionsText wrote, read back; a word it does not know is passed over, so that a
/// journal of a later version still reads.
NameOptions actionsFrom(std::string_view text);

}  // namespace plitvane
