#include "cli/console_language.h"

#include "core/messages/built_in_catalogues.h"
#include "core/messages/language_choice.h"
#include "platform/console.h"

namespace plitvane::cli {

const MessageCatalogue& consoleCatalogue() {
    // Never changed once read: the language of one program's run is one.
    static const MessageCatalogue catalogue = catalogueFor(messageLanguages(userLocaleSettings()));
    return catalogue;
}

}  // namespace plitvane::cli
