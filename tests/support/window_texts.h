#pragma once

#include "core/messages/built_in_catalogues.h"

namespace plitvane {

/// The Russian catalogue, the one the window speaks: the tests check texts as the window shows
/// them.
inline const MessageCatalogue& russian() {
    static const MessageCatalogue catalogue = catalogueFor({"ru"});
    return catalogue;
}

}  // namespace plitvane
