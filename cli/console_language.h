#pragma once

#include <cstdint>
#include <string_view>

#include "core/messages/message_catalogue.h"

namespace plitvane::cli {

/// The catalogue of the command line's texts: the language that the user's locale asks for
/// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG; on Windows then the system's), English where the
/// program does not speak it. Read once, at the first text.
const MessageCatalogue& consoleCatalogue();

/// A text of the command line in its language.
inline std::string_view tr(std::string_view messageId) {
    return consoleCatalogue().tr(messageId);
}

/// A counted text of the command line in its language.
inline std::string_view trPlural(std::string_view one, std::string_view many, std::int64_t n) {
    return consoleCatalogue().trPlural(one, many, n);
}

}  // namespace plitvane::cli
