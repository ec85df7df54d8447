#pragma once

#include <system_error>
#include <type_traits>

namespace plitvane {

// One form for every error: std::error_code. The system's errno values are in
// std::generic_category(); the program's own conditions are FileError, in a category of its
// own. Words for people are made from a code in one place (core/run/batch_texts.h).

/// The file layer's own conditions, beside the system's.
enum class FileError {
    NotRegularFile = 1,  // the listed name is no regular file
    ChangedWhileCopied,  // the source changed while it was copied, or since, before it was to
                         // be removed
    NotTheSameFile,      // another file than the one expected stands there
};

const std::error_category& fileErrorCategory();

inline std::error_code make_error_code(FileError error) {
    return {static_cast<int>(error), fileErrorCategory()};
}

/// An errno value as an error code (0: no error).
inline std::error_code systemError(int errnoValue) {
    return {errnoValue, std::generic_category()};
}

}  // namespace plitvane

template <>
struct std::is_error_code_enum<plitvane::FileError> : std::true_type {};
