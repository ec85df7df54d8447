#pragma once

#include "names/cp1251.h"
#include "names/utf8.h"

namespace plitvane {

template <typename Visit>
void forEachNameCharacter(std::string_view name, Visit visit) {
    auto p = reinterpret_cast<const unsigned char*>(name.data());
    const auto end = p + name.size();
    if (isValidUtf8(name)) {
        while (p < end) {
            char32_t c = 0;
            p += decodeUtf8(p, end, &c);
            visit(c);
        }
    } else {
        for (; p < end; ++p) {
            visit(cp1251ToUnicode(*p));
        }
    }
}

}  // namespace plitvane
