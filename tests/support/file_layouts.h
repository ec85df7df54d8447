#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace plitvane::test {

/// A run of data in a file; everything else up to the file's size is a hole (zeros).
struct DataExtent {
    std::int64_t offset;
    std::int64_t length;
};

/// How a file's bytes lie: its size and where its data stands. The data bytes are
/// `layoutByte(offset)`, different at every offset, so that a copy that shifts, drops or
/// repeats a piece differs from its source.
struct FileLayout {
    const char* scenario;
    std::int64_t size;
    std::vector<DataExtent> data;
};

/// The byte that a layout's data holds at `offset`; never zero, so that data never reads as a
/// hole.
inline unsigned char layoutByte(std::int64_t offset) {
    auto mixed = static_cast<std::uint64_t>(offset / 8) * 0x9E3779B97F4A7C15u;
    mixed ^= mixed >> 29;
    return static_cast<unsigned char>(((mixed >> (8 * (offset % 8))) % 255) + 1);
}

/// The bytes [offset, offset + length) of a file of `layout`: its data, zeros in its holes.
inline void layoutBytes(const FileLayout& layout, std::int64_t offset, std::int64_t length,
                        std::string& out) {
    out.assign(static_cast<std::size_t>(length), '\0');
    for (const DataExtent& extent : layout.data) {
        const std::int64_t begin = std::max(offset, extent.offset);
        const std::int64_t end = std::min(offset + length, extent.offset + extent.length);
        for (std::int64_t at = begin; at < end; ++at) {
            out[static_cast<std::size_t>(at - offset)] = static_cast<char>(layoutByte(at));
        }
    }
}

constexpr std::int64_t kKiB = 1024;
constexpr std::int64_t kMiB = 1024 * kKiB;
constexpr std::int64_t kGiB = 1024 * kMiB;
/// Larger than any piece that a copy takes in one call on either system.
constexpr std::int64_t kBeyondAPiece = 64 * kMiB + 4 * kKiB;

/// Every layout that a copy must keep byte for byte: data only, holes first, last, between and
/// alone, and extents smaller and larger than a copy's piece. Data and holes are whole blocks,
/// so that the file systems keep the holes as holes.
inline const std::vector<FileLayout>& fileLayouts() {
    static const std::vector<FileLayout> layouts = {
        {"empty", 0, {}},
        {"small_data_only", 5, {{0, 5}}},
        {"data_only", 3 * kMiB + 17, {{0, 3 * kMiB + 17}}},
        {"hole_first", 2 * kMiB, {{1 * kMiB, 1 * kMiB}}},
        {"data_first_then_hole", 1 * kMiB, {{0, 4 * kKiB}}},
        {"data_hole_data", 3 * kMiB, {{0, 64 * kKiB}, {2 * kMiB, 1 * kMiB}}},
        {"several_extents",
         8 * kMiB,
         {{0, 4 * kKiB}, {1 * kMiB, 8 * kKiB}, {3 * kMiB, 512 * kKiB}, {7 * kMiB, 1 * kMiB}}},
        {"hole_at_end", 4 * kMiB + 100, {{64 * kKiB, 64 * kKiB}, {1 * kMiB, 4 * kKiB}}},
        {"all_hole", 5 * kMiB, {}},
        {"first_extent_larger_than_a_piece",
         kBeyondAPiece + 2 * kMiB,
         {{0, kBeyondAPiece}, {kBeyondAPiece + 1 * kMiB, 4 * kKiB}}},
        {"hole_then_extent_larger_than_a_piece",
         kBeyondAPiece + 1 * kMiB + 64 * kKiB,
         {{1 * kMiB, kBeyondAPiece}}},
        {"two_gib_with_scattered_8_mib_extents",
         2 * kGiB,
         {{0, 8 * kMiB},
          {300 * kMiB, 8 * kMiB},
          {1 * kGiB - 4 * kMiB, 8 * kMiB},
          {1 * kGiB + 700 * kMiB, 8 * kMiB},
          {2 * kGiB - 8 * kMiB, 8 * kMiB}}},
    };
    return layouts;
}

/// How many bytes of data a layout holds.
inline std::int64_t dataBytes(const FileLayout& layout) {
    std::int64_t bytes = 0;
    for (const DataExtent& extent : layout.data) {
        bytes += extent.length;
    }
    return bytes;
}

/// Names a row of a table of copy paths by layouts: "path__layout".
template <typename CopyPath>
std::string layoutCaseName(const ::testing::TestParamInfo<std::tuple<CopyPath, FileLayout>>& row) {
    return std::string(std::get<0>(row.param).scenario) + "__" + std::get<1>(row.param).scenario;
}

}  // namespace plitvane::test
