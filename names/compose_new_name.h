#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "names/translit_scheme.h"

namespace plitvane {

/// The order that the list, and so the numbering, follows: the names (the locale's order,
/// numbers by value), the time of the last change, the size, or when a photo was taken.
enum class ListOrder : std::uint8_t { Name, Modified, Size, Taken };

/// How numbering counts: the first number, the step between two, the width (0: the digits of
/// the largest number, as many as the list's count has by default), and the list's order.
struct NumberingChoice {
    std::int64_t start = 1;
    std::int64_t step = 1;
    int width = 0;
    ListOrder order = ListOrder::Name;
    bool reverse = false;

    friend bool operator==(const NumberingChoice&, const NumberingChoice&) = default;
};

/// The widest fixed width: a number text of more digits is no file name's business.
inline constexpr int kMaxNumberWidth = 9;

/// The number of the listed file at `index` (from 0).
std::int64_t numberAt(const NumberingChoice& choice, std::int64_t index);

/// The width of a run's numbers: the fixed one, or the digits of its largest number.
int numberingWidth(const NumberingChoice& choice, std::int64_t count);

/// Which actions shape a new name, how transliteration writes it and how numbering counts.
struct NameOptions {
    bool numbering = false;
    bool transliteration = false;
    TranslitChoice translit = {};
    NumberingChoice numbers = {};
};

/// The new name of the listed file at `index` (from 0) of a run whose numbers are `width`
/// digits wide: numbering puts the number text (numberAt) and a space in front; transliteration
/// writes the result, less its extension, by the chosen scheme and style (a slug by default) and
/// keeps the listed name's extension byte for byte. The result may be empty (a name that
/// transliterates to nothing).
std::string ComposeNewName(std::string_view listedName, std::int64_t index, int width,
                           NameOptions options);

/// The same new name, appended to `out`: a long plan keeps its names in one buffer.
void appendNewName(std::string& out, std::string_view listedName, std::int64_t index, int width,
                   NameOptions options);

}  // namespace plitvane
