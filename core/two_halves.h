#pragma once

#include <cstddef>
#include <future>

namespace plitvane {

/// Runs `work(begin, end, onSecondThread)` over [0, count): where `count` reaches
/// `worthASecondThread`, its first half on a second thread while this one does the rest, and
/// the whole on this thread otherwise. Returns, once both are through, where this thread's part
/// began. For work that waits on the file system or on a library, a step at a time.
template <typename Work>
std::size_t inTwoHalves(std::size_t count, std::size_t worthASecondThread, const Work& work) {
    const std::size_t half = count >= worthASecondThread ? count / 2 : 0;
    if (half == 0) {
        work(std::size_t{0}, count, false);
        return 0;
    }
    // A future from std::async waits for its thread even where this thread's part throws.
    auto second = std::async(std::launch::async, [&] { work(std::size_t{0}, half, true); });
    work(half, count, false);
    second.get();
    return half;
}

}  // namespace plitvane
