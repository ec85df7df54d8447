#pragma once

#include <string>
#include <string_view>

namespace plitvane {

// A file name is the file system's bytes. A name that is well-formed UTF-8 reads as UTF-8;
// any other name is taken for a legacy Windows-1251 name and reads byte by byte in that code
// page. These readings are for showing, sorting and matching only: the bytes stay the name.

/// Calls visit(char32_t) for each character of the name as read by the rule above.
template <typename Visit>
void forEachNameCharacter(std::string_view name, Visit visit);

/// The name as UTF-16 text (for collation and for widgets).
std::u16string nameToUtf16(std::string_view name);

/// The same into `text`, whose storage is reused.
void nameToUtf16(std::string_view name, std::u16string& text);

/// The name as UTF-8 text for showing; a UTF-8 name comes back unchanged.
std::string nameToDisplayUtf8(std::string_view name);

}  // namespace plitvane

#include "names/name_text_impl.h"
