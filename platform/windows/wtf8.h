#pragma once

#include <string>
#include <string_view>

namespace plitvane {

// Names are UTF-8 inside the program and UTF-16 at every Windows call. NTFS holds names with
// unpaired surrogates, which no UTF-8 can carry: WTF-8 writes each such unit as the three bytes
// that UTF-8 would give the code point, so every name a folder holds survives the round trip.

/// The UTF-16 of WTF-8 text; a byte that begins no well-formed sequence becomes U+FFFD.
std::wstring wideFromWtf8(std::string_view text);

/// The WTF-8 of UTF-16 text, unpaired surrogates included.
std::string wtf8FromWide(std::wstring_view text);

}  // namespace plitvane
