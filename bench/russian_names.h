#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace plitvane::bench {

/// Realistic Russian file names, the same for the same count and seed: words in mixed case,
/// spaces, digits, punctuation, now and then a Latin word, and a common extension.
std::vector<std::string> makeRussianFileNames(std::size_t count, unsigned seed = 2026);

}  // namespace plitvane::bench
