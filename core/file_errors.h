#pragma once

namespace plitvane {

/// Failures of the file layer's own, beside errno values (which are all positive).
inline constexpr int kNotRegularFile = -1;      // the listed name is no regular file
inline constexpr int kChangedWhileCopied = -2;  // the source changed while it was copied, or
                                                // since, before it was to be removed
inline constexpr int kNotTheSameFile = -3;      // another file than the one expected stands there

}  // namespace plitvane
