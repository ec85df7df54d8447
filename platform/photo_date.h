#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace plitvane {

/// How many bytes of a JPEG's start hold its EXIF header (its APP1 segment), as far as `start`
/// tells: the end of that segment where it is found, more than `start` holds where a segment
/// before it runs past, and 0 where the bytes are no JPEG or its header holds no EXIF.
std::size_t exifHeaderEnd(std::string_view start);

/// When the photo was taken, as the EXIF header in `bytes` (a JPEG's start) says
/// (DateTimeOriginal, the camera's local time), as the number YYYYMMDDhhmmss; nothing where the
/// bytes hold no such date.
std::optional<std::int64_t> photoTakenFrom(std::string_view bytes);

/// Up to `count` bytes of a file from `offset` on (fewer at its end, none on an error).
using ReadFileBytes = std::function<std::string(std::size_t offset, std::size_t count)>;

/// When the photo was taken, as its header says, read through `readAt`. Only the start is
/// read, each byte once: a page, then on to its EXIF segment's end (at most a page past it).
std::optional<std::int64_t> photoTakenIn(const ReadFileBytes& readAt);

/// The largest header read: a JPEG's segments before the image are at most 64 KiB each.
inline constexpr std::size_t kMaxPhotoHeader = 128 * 1024;

}  // namespace plitvane
