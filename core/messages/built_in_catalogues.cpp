#include "core/messages/built_in_catalogues.h"

namespace plitvane {

MessageCatalogue catalogueFor(const std::vector<std::string>& languages) {
    const std::vector<BuiltInCatalogue> catalogues = builtInCatalogues();
    for (const std::string& language : languages) {
        if (language == "en") {
            break;
        }
        for (const BuiltInCatalogue& catalogue : catalogues) {
            if (catalogue.language != language) {
                continue;
            }
            // The build checked every catalogue it built in; one that fails to read is English.
            Result<MessageCatalogue> read = MessageCatalogue::fromMo(
                std::string(reinterpret_cast<const char*>(catalogue.bytes), catalogue.size));
            return read ? *read : MessageCatalogue();
        }
    }
    return {};
}

}  // namespace plitvane
