#pragma once

#include <cstddef>
#include <string>

namespace plitvane::test {

/// The start of a JPEG whose EXIF header says it was taken at `dateTaken` ("2019:07:14
/// 10:20:30", as a camera writes it): a few dozen bytes, or more where `padding` bytes of a
/// JFIF segment stand before the EXIF one, or `thumbnail` bytes follow the date inside it (as a
/// camera's preview image does); the image data is a byte of SOS and the end.
std::string jpegTakenAt(const std::string& dateTaken, std::size_t padding = 0,
                        std::size_t thumbnail = 0);

/// A JPEG with no EXIF header at all.
std::string jpegWithoutExif();

}  // namespace plitvane::test
