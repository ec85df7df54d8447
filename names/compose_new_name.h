#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "names/translit_scheme.h"

namespace plitvane {

/// Which actions shape a new name, and how transliteration writes it.
struct NameOptions {
    bool numbering = false;
    bool transliteration = false;
    TranslitChoice translit = {};
};

/// The new name of the listed file at `index` (from 0) of a run whose numbers are `width`
/// digits wide: numbering puts the number text and a space in front; transliteration writes the
/// result, less its extension, by the chosen scheme and style (a slug by default) and keeps the
/// listed name's extension byte for byte.
/// The result may be empty (a name that transliterates to nothing).
std::string ComposeNewName(std::string_view listedName, std::int64_t index, int width,
                           NameOptions options);

}  // namespace plitvane
