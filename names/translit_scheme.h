#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace plitvane {

/// The transliteration standards a name can be written in. `Default` is the program's own
/// table (Translit); each other one is a table of its standard, read by one engine.
enum class SchemeId : std::uint8_t {
    Default,
    Icao,
    Gost779B,
    BgnPcgn,
    Scientific,
    Ukrainian,
    Belarusian,
};

/// How the letters are written. Slug: lower case, only "a"-"z", "0"-"9" and "-", every other
/// character a separator, as Translit writes; Name: the scheme's own letters in the source's
/// case, everything the scheme does not cover (spaces, punctuation, other scripts) as it is.
enum class TranslitStyle : std::uint8_t { Slug, Name };

struct TranslitChoice {
    SchemeId scheme = SchemeId::Default;
    TranslitStyle style = TranslitStyle::Slug;

    friend bool operator==(const TranslitChoice&, const TranslitChoice&) = default;
};

/// What a user is told of a scheme: the key that names it on the command line and in the
/// journal, the standard's name (in full and short), and a name to show what the scheme makes
/// of it.
struct SchemeDescription {
    SchemeId id;
    std::string_view key;
    std::string_view title;
    std::string_view shortTitle;  // for a line with little room: "ICAO 9303"
    std::string_view example;
};

/// Every scheme, the default first.
std::span<const SchemeDescription> translitSchemes();
const SchemeDescription& describeScheme(SchemeId id);
std::optional<SchemeId> schemeByKey(std::string_view key);

std::string_view styleKey(TranslitStyle style);
std::optional<TranslitStyle> styleByKey(std::string_view key);

/// `text` (a file name's bytes, read as Translit reads them) written by `choice`. The default
/// scheme in the slug style is Translit itself.
std::string Translit(std::string_view text, TranslitChoice choice);

}  // namespace plitvane
