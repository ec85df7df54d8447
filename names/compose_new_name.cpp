#include "names/compose_new_name.h"

#include <algorithm>

#include "names/name_extension.h"
#include "names/number_prefix.h"
#include "names/translit_scheme.h"

namespace plitvane {

std::int64_t numberAt(const NumberingChoice& choice, std::int64_t index) {
    return choice.start + index * choice.step;
}

int numberingWidth(const NumberingChoice& choice, std::int64_t count) {
    if (choice.width > 0) {
        return choice.width;
    }
    // With the defaults the largest number is the count: the width is the count's digits.
    return NumberWidth(std::max<std::int64_t>(numberAt(choice, count - 1), 0));
}

std::string ComposeNewName(std::string_view listedName, std::int64_t index, int width,
                           NameOptions options) {
    std::string name;
    appendNewName(name, listedName, index, width, options);
    return name;
}

void appendNewName(std::string& out, std::string_view listedName, std::int64_t index, int width,
                   NameOptions options) {
    const std::size_t begin = out.size();
    if (options.numbering) {
        out += NumberPrefix(numberAt(options.numbers, index) - 1, width);
        out += ' ';
    }
    out += listedName;
    if (options.transliteration) {
        // The number text holds no ".", so the numbered name ends in the listed name's extension.
        const std::string_view extension = NameExtension(listedName);
        std::string written =
            Translit(nameBase(std::string_view(out).substr(begin)), options.translit);
        written += extension;
        out.replace(begin, std::string::npos, written);
    }
}

}  // namespace plitvane
