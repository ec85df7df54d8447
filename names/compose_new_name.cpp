#include "names/compose_new_name.h"

#include "names/name_extension.h"
#include "names/number_prefix.h"
#include "names/translit_scheme.h"

namespace plitvane {

std::string ComposeNewName(std::string_view listedName, std::int64_t index, int width,
                           NameOptions options) {
    std::string name;
    if (options.numbering) {
        name = NumberPrefix(index, width);
        name += ' ';
    }
    name += listedName;
    if (options.transliteration) {
        // The number text holds no ".", so the numbered name ends in the listed name's extension.
        const std::string_view extension = NameExtension(listedName);
        std::string written = Translit(nameBase(name), options.translit);
        written += extension;
        return written;
    }
    return name;
}

}  // namespace plitvane
