#include "platform/photo_date.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "exif_photos.h"
#include "scenario_name.h"

namespace plitvane {
namespace {

using test::PrintTo;

struct PhotoCase {
    std::string scenario;
    std::string file;
    std::optional<std::int64_t> taken;
};

class PhotoDates : public ::testing::TestWithParam<PhotoCase> {};

// The header is read, each byte once, never the image: a megabyte of image data follows every
// photo here.
TEST_P(PhotoDates, AreReadFromTheHeaderAlone) {
    const std::string file = GetParam().file + std::string(1 << 20, '\x55');
    std::size_t readTo = 0;
    const auto taken = photoTakenIn([&](std::size_t offset, std::size_t count) {
        EXPECT_EQ(offset, readTo) << "a byte read twice, or one passed over";
        const std::string bytes = file.substr(offset, count);
        readTo += bytes.size();
        return bytes;
    });
    EXPECT_EQ(taken, GetParam().taken);
    // At most a page past the header.
    EXPECT_LE(readTo, GetParam().file.size() + 4096);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, PhotoDates,
    ::testing::Values(
        PhotoCase{"date_taken", test::jpegTakenAt("2019:07:14 10:20:30"), 20190714102030},
        PhotoCase{"after_a_jfif_segment", test::jpegTakenAt("2001:02:03 04:05:06", 100),
                  20010203040506},
        // A header longer than the first read is read to its end.
        PhotoCase{"past_the_first_read", test::jpegTakenAt("2024:12:31 23:59:59", 20'000),
                  20241231235959},
        PhotoCase{"a_preview_image_in_the_header",
                  test::jpegTakenAt("2024:12:31 23:59:58", 0, 20'000), 20241231235958},
        PhotoCase{"no_exif", test::jpegWithoutExif(), std::nullopt},
        PhotoCase{"a_camera_without_a_clock", test::jpegTakenAt("0000:00:00 00:00:00"),
                  std::nullopt},
        PhotoCase{"blank_date", test::jpegTakenAt("    :  :     :  :  "), std::nullopt},
        PhotoCase{"not_a_jpeg", "\x89PNG\r\n\x1a\n", std::nullopt},
        PhotoCase{"empty", "", std::nullopt}),
    test::ScenarioName());

TEST(PhotoDates, AHeaderCutShortHasNoDate) {
    const std::string photo = test::jpegTakenAt("2019:07:14 10:20:30");
    const std::size_t headerEnd = photo.size() - 16;  // what follows is the image's SOS and end
    for (std::size_t cut = 0; cut < headerEnd; ++cut) {
        const std::string start = photo.substr(0, cut);
        EXPECT_EQ(photoTakenIn([&](std::size_t offset, std::size_t count) {
                      return offset < start.size() ? start.substr(offset, count) : std::string();
                  }),
                  std::nullopt)
            << cut;
    }
}

}  // namespace
}  // namespace plitvane
