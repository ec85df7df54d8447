#pragma once

#include <string>
#include <string_view>

namespace plitvane {

/// The characters of a name (read as for showing) with letter case folded away.
std::u32string caseFolded(std::string_view name);

/// The same as UTF-8 bytes: a key under which names that differ only in case are equal.
std::string caseFoldedUtf8(std::string_view name);

/// The same key added to the end of `out`, whose room is used again.
void appendCaseFolded(std::string& out, std::string_view name);

/// True when two names read the same once letter case is set aside, but differ as bytes:
/// "Photo.jpg" and "photo.jpg", "Фото.jpg" and "фото.jpg".
bool differOnlyInCase(std::string_view a, std::string_view b);

}  // namespace plitvane
