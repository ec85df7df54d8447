#include "ui/window_language.h"

#include "core/messages/built_in_catalogues.h"

namespace plitvane::ui {

const MessageCatalogue& windowCatalogue() {
    // Read once and never changed: every thread of the window may share it.
    static const MessageCatalogue catalogue = catalogueFor({"ru"});
    return catalogue;
}

}  // namespace plitvane::ui
