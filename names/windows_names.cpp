#include "names/windows_names.h"

#include <algorithm>
#include <array>
#include <string>

namespace plitvane {

namespace {

std::string upperAscii(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return upper;
}

// The part before the first dot, without the spaces Windows drops at its end, is what names a
// device: "nul.txt", "Nul .tar.gz" and "COM1" all do.
bool namesADevice(std::string_view name) {
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') {
        stem.remove_suffix(1);
    }
    // Every device's name has three or four letters: a longer stem is looked at no further.
    if (stem.size() != 3 && stem.size() != 4) {
        return false;
    }
    const std::string upper = upperAscii(stem);
    constexpr std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
    if (std::find(kDevices.begin(), kDevices.end(), upper) != kDevices.end()) {
        return true;
    }
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
           upper[3] >= '1' && upper[3] <= '9';
}

// A switch, not a search of a string: every byte of every name is asked.
bool isRefusedCharacter(unsigned char c) {
    switch (c) {
        case '<':
        case '>':
        case ':':
        case '"':
        case '/':
        case '\\':
        case '|':
        case '?':
        case '*':
            return true;
        default:
            return c < 0x20;
    }
}

}  // namespace

bool isRefusedByWindows(std::string_view name) {
    if (name.empty()) {
        return false;  // no name at all is a state of its own
    }
    if (name.back() == '.' || name.back() == ' ') {
        return true;
    }
    if (std::any_of(name.begin(), name.end(),
                    [](char c) { return isRefusedCharacter(static_cast<unsigned char>(c)); })) {
        return true;
    }
    return namesADevice(name);
}

std::size_t utf16Length(std::string_view name) {
    std::size_t units = 0;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80) {
            units += byte >= 0xF0 ? 2 : 1;  // a four-byte sequence is a surrogate pair
        }
    }
    return units;
}

}  // namespace plitvane
