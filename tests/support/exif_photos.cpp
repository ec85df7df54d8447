#include "exif_photos.h"

#include <cstdint>

namespace plitvane::test {

namespace {

void append16(std::string& out, std::uint16_t value) {  // little-endian, as "II" says
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void append32(std::string& out, std::uint32_t value) {
    append16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    append16(out, static_cast<std::uint16_t>(value >> 16));
}

void appendSegment(std::string& out, unsigned char marker, const std::string& body) {
    const auto length = static_cast<std::uint16_t>(body.size() + 2);
    out += '\xFF';
    out += static_cast<char>(marker);
    out += static_cast<char>(length >> 8);  // segment lengths are big-endian
    out += static_cast<char>(length & 0xFF);
    out += body;
}

// TIFF, little-endian: IFD0 with the pointer to the EXIF IFD, which holds DateTimeOriginal.
std::string tiffWithDateTaken(const std::string& dateTaken) {
    constexpr std::uint32_t kIfd0 = 8;
    constexpr std::uint32_t kExifIfd = kIfd0 + 2 + 12 + 4;
    constexpr std::uint32_t kDate = kExifIfd + 2 + 12 + 4;
    std::string tiff = "II";
    append16(tiff, 42);
    append32(tiff, kIfd0);
    append16(tiff, 1);
    append16(tiff, 0x8769);  // ExifIFDPointer, LONG
    append16(tiff, 4);
    append32(tiff, 1);
    append32(tiff, kExifIfd);
    append32(tiff, 0);  // no next IFD
    append16(tiff, 1);
    append16(tiff, 0x9003);  // DateTimeOriginal, ASCII, with its NUL
    append16(tiff, 2);
    append32(tiff, static_cast<std::uint32_t>(dateTaken.size() + 1));
    append32(tiff, kDate);
    append32(tiff, 0);
    tiff += dateTaken;
    tiff += '\0';
    return tiff;
}

std::string imageData() {
    std::string tail;
    appendSegment(tail, 0xDA, std::string(10, '\0'));
    tail += "\xFF\xD9";
    return tail;
}

}  // namespace

std::string jpegTakenAt(const std::string& dateTaken, std::size_t padding, std::size_t thumbnail) {
    std::string jpeg = "\xFF\xD8";
    if (padding > 0) {
        appendSegment(jpeg, 0xE0, "JFIF" + std::string(1, '\0') + std::string(padding, 'p'));
    }
    appendSegment(
        jpeg, 0xE1,
        std::string("Exif\0\0", 6) + tiffWithDateTaken(dateTaken) + std::string(thumbnail, 't'));
    return jpeg + imageData();
}

std::string jpegWithoutExif() {
    std::string jpeg = "\xFF\xD8";
    appendSegment(jpeg, 0xE0, "JFIF" + std::string(1, '\0') + "xxxxxxxx");
    return jpeg + imageData();
}

}  // namespace plitvane::test
