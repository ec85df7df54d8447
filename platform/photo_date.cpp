#include "platform/photo_date.h"

#include <libexif/exif-data.h>

#include <algorithm>
#include <memory>

namespace plitvane {

namespace {

std::size_t bigEndian16(std::string_view bytes, std::size_t at) {
    return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at])) << 8 |
           static_cast<unsigned char>(bytes[at + 1]);
}

// "YYYY:MM:DD HH:MM:SS" as YYYYMMDDhhmmss; a date of zeros or blanks (a camera without a
// clock) is none.
std::optional<std::int64_t> calendarKey(std::string_view text) {
    constexpr std::string_view kShape = "dddd:dd:dd dd:dd:dd";
    if (text.size() < kShape.size()) {
        return std::nullopt;
    }
    std::int64_t key = 0;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const char c = text[i];
        if (kShape[i] == 'd') {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            key = key * 10 + (c - '0');
        }
    }
    if (key / 10'000'000'000 == 0) {  // the year 0000
        return std::nullopt;
    }
    return key;
}

struct ExifDataFree {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

}  // namespace

std::size_t exifHeaderEnd(std::string_view start) {
    if (start.size() < 4 || static_cast<unsigned char>(start[0]) != 0xFF ||
        static_cast<unsigned char>(start[1]) != 0xD8) {
        return 0;
    }
    std::size_t at = 2;
    // Each segment: FF, its marker, a length that counts itself; the image data begins at SOS.
    while (at + 4 <= start.size() && static_cast<unsigned char>(start[at]) == 0xFF) {
        const auto marker = static_cast<unsigned char>(start[at + 1]);
        if (marker == 0xDA || marker == 0xD9) {
            return 0;
        }
        const std::size_t end = at + 2 + bigEndian16(start, at + 2);
        if (marker == 0xE1) {
            return end;
        }
        at = end;
    }
    // A segment runs past what was read: its end is what to read before asking again.
    return at + 4 > start.size() && at < kMaxPhotoHeader ? at + 4 : 0;
}

std::optional<std::int64_t> photoTakenFrom(std::string_view bytes) {
    const std::unique_ptr<ExifData, ExifDataFree> data(exif_data_new());
    if (data == nullptr) {
        return std::nullopt;
    }
    // Read as it stands: the default options check every tag against the standard's tables
    // and add the ones it asks for, which costs more than the reading and changes nothing that
    // is read here.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(bytes.data()),
                        static_cast<unsigned>(bytes.size()));
    ExifEntry* entry =
        exif_content_get_entry(data->ifd[EXIF_IFD_EXIF], EXIF_TAG_DATE_TIME_ORIGINAL);
    if (entry == nullptr || entry->format != EXIF_FORMAT_ASCII || entry->data == nullptr) {
        return std::nullopt;
    }
    return calendarKey(std::string_view(reinterpret_cast<const char*>(entry->data), entry->size));
}

std::optional<std::int64_t> photoTakenIn(const ReadFileBytes& readAt) {
    // The start and the first segments; a longer header is read on, a page or to its end at a
    // time, so that a segment before the EXIF one costs one more read, not two.
    constexpr std::size_t kReadStep = 4 * 1024;
    std::string bytes = readAt(0, kReadStep);
    for (;;) {
        const std::size_t end = exifHeaderEnd(bytes);
        if (end == 0 || end > kMaxPhotoHeader) {
            return std::nullopt;
        }
        if (end <= bytes.size()) {
            return photoTakenFrom(std::string_view(bytes).substr(0, end));
        }
        const std::string more = readAt(bytes.size(), std::max(end - bytes.size(), kReadStep));
        if (more.empty()) {
            return std::nullopt;  // the file ends before its header does
        }
        bytes += more;
    }
}

}  // namespace plitvane
