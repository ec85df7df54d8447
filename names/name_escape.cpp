#include "names/name_escape.h"

#include <algorithm>

namespace plitvane {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Control bytes as escapes, and backslashes too where `backslashes` (then every field reads
// back to its bytes).
bool needsEscape(char c, bool backslashes) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || (c == '\\' && backslashes);
}

void appendEscaped(std::string& out, std::string_view name, bool backslashes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Most names hold nothing to escape: their bytes go in at once, a run up to the first that
    // needs an escape, and the rest byte by byte.
    const auto first = std::find_if(name.begin(), name.end(),
                                    [backslashes](char c) { return needsEscape(c, backslashes); });
    out.append(name.begin(), first);
    name.remove_prefix(static_cast<std::size_t>(first - name.begin()));
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\\' && backslashes) {
            out += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
}

}  // namespace

std::string escapeName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    appendEscapedName(out, name);
    return out;
}

void appendEscapedName(std::string& out, std::string_view name) {
    appendEscaped(out, name, true);
}

std::string shownName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    appendEscaped(out, name, false);
    return out;
}

std::optional<std::string> unescapeName(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t at = 0; at < field.size(); ++at) {
        const char c = field[at];
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return std::nullopt;  // never left raw
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++at == field.size()) {
            return std::nullopt;
        }
        switch (field[at]) {
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case '\\':
                out += '\\';
                break;
            case 'x': {
                const int high = at + 1 < field.size() ? hexValue(field[at + 1]) : -1;
                const int low = at + 2 < field.size() ? hexValue(field[at + 2]) : -1;
                if (high < 0 || low < 0) {
                    return std::nullopt;
                }
                out += static_cast<char>(high * 16 + low);
                at += 2;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return out;
}

}  // namespace plitvane
