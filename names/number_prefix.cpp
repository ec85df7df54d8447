#include "names/number_prefix.h"

#include <charconv>

namespace plitvane {

int NumberWidth(std::int64_t count) {
    int width = 1;
    for (std::int64_t rest = count; rest >= 10; rest /= 10) {
        ++width;
    }
    return width;
}

std::string NumberPrefix(std::int64_t index, int width) {
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, index + 1);
    const auto length = static_cast<int>(end - digits);
    std::string text;
    if (width > length) {
        text.assign(static_cast<std::size_t>(width - length), '0');
    }
    text.append(digits, end);
    return text;
}

}  // namespace plitvane
