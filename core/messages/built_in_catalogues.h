#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/messages/message_catalogue.h"

namespace plitvane {

/// A compiled catalogue built into the program: its language ("ru") and its .mo bytes.
struct BuiltInCatalogue {
    std::string_view language;
    const unsigned char* bytes;
    std::size_t size;
};

/// The catalogues the build compiled from po/*.po.
std::vector<BuiltInCatalogue> builtInCatalogues();

/// The catalogue of the first of `languages` (as messageLanguages gives them) that the program
/// speaks; English, the empty catalogue, where it speaks none of them or "en" comes first.
MessageCatalogue catalogueFor(const std::vector<std::string>& languages);

}  // namespace plitvane
