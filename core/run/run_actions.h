#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "names/compose_new_name.h"

namespace plitvane {

/// The actions of a run as its journal keeps them, with the choices that differ from the
/// defaults, so that a run's names can be explained later: "translit", "numbers",
/// "translit,numbers", "translit scheme=icao style=name,numbers start=5 width=3 order=mtime".
std::string actionsText(const NameOptions& options);

/// The order's name on the command line and in the journal: "name", "mtime", "size", "taken".
std::string_view orderKey(ListOrder order);
std::optional<ListOrder> orderByKey(std::string_view key);

/// What actionsText wrote, read back; a word it does not know is passed over, so that a
/// journal of a later version still reads.
NameOptions actionsFrom(std::string_view text);

}  // namespace plitvane
