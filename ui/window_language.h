#pragma once

#include "core/messages/message_catalogue.h"

namespace plitvane::ui {

/// The catalogue of the texts that the window takes from the engine: Russian, the window's one
/// language whatever the locale, as its own texts are.
const MessageCatalogue& windowCatalogue();

}  // namespace plitvane::ui
