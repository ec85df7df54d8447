#pragma once

#include <cstddef>

namespace plitvane::bench {

/// How many times operator new has run in this process so far. Linking allocation_counter.cpp
/// into a benchmark replaces the global operator new to count.
std::size_t allocationCount();

}  // namespace plitvane::bench
