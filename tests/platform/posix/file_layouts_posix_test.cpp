// Every way the file layer writes a file's bytes anew (a copy, a copy read piece by piece, a
// move and a replace across file systems), on every layout of data and holes: each result is
// its source byte for byte, and takes no more blocks than its source.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <tuple>

#include "faulty_calls.h"
#include "file_layouts.h"
#include "platform/posix/file_functions_posix.h"
#include "scenario_name.h"
#include "scratch_folder.h"
#include "scratch_user_folders.h"

namespace plitvane {
namespace {

using test::FileLayout;
using test::PrintTo;

const std::string kListed = "Файл.bin";
const std::string kNewName = "fajl.bin";
const std::string kOldTarget = "the old file at the new name";

// Writes a file of `layout`: its data where it stands, holes elsewhere.
void writeLayout(const std::string& path, const FileLayout& layout) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path;
    std::string piece;
    for (const test::DataExtent& extent : layout.data) {
        for (std::int64_t at = extent.offset; at < extent.offset + extent.length;) {
            const std::int64_t length = std::min(extent.offset + extent.length - at, test::kMiB);
            test::layoutBytes(layout, at, length, piece);
            ASSERT_EQ(pwrite(fd, piece.data(), piece.size(), at), static_cast<ssize_t>(length));
            at += length;
        }
    }
    ASSERT_EQ(ftruncate(fd, layout.size), 0);
    ASSERT_EQ(close(fd), 0);
}

// Empty where the file at `path` holds exactly the bytes of `layout`; else where it differs.
std::string differenceFrom(const std::string& path, const FileLayout& layout) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return "cannot be opened";
    }
    struct stat file;
    fstat(fd, &file);
    std::string difference;
    if (file.st_size != layout.size) {
        difference = "size " + std::to_string(file.st_size);
    }
    constexpr std::int64_t kPiece = 4 * test::kMiB;
    const auto got = std::make_unique<char[]>(kPiece);
    std::string expected;
    for (std::int64_t at = 0; difference.empty() && at < layout.size; at += kPiece) {
        const std::int64_t length = std::min(layout.size - at, kPiece);
        test::layoutBytes(layout, at, length, expected);
        if (pread(fd, got.get(), static_cast<std::size_t>(length), at) != length) {
            difference = "cut short in the piece at " + std::to_string(at);
        } else if (std::memcmp(got.get(), expected.data(), expected.size()) != 0) {
            std::int64_t first = 0;
            while (got[first] == expected[static_cast<std::size_t>(first)]) {
                ++first;
            }
            difference = "differs at byte " + std::to_string(at + first);
        }
    }
    close(fd);
    return difference;
}

std::int64_t allocatedBytes(const std::string& path) {
    struct stat file {};
    stat(path.c_str(), &file);
    return static_cast<std::int64_t>(file.st_blocks) * 512;
}

// What a file system may spend beside the data (ext4's extent tree, counted once the file is
// flushed): far less than the smallest hole of the table, so that a filled hole always shows.
constexpr std::int64_t kMetadataAllowance = 64 * test::kKiB;

// A way to write a file's bytes anew, between the disk (/tmp) and tmpfs (/dev/shm).
struct CopyPath {
    const char* scenario;
    Transfer how;
    const char* sourceParent;
    const char* targetParent;
    bool replace;    // over an old file at the new name, which goes to the trash
    bool byReading;  // copy_file_range refused: read and written piece by piece
};

const CopyPath kCopyPaths[] = {
    {"copy", Transfer::Copy, "/dev/shm", "/dev/shm", false, false},
    {"copy_by_reading", Transfer::Copy, "/dev/shm", "/dev/shm", false, true},
    {"move_across_file_systems", Transfer::Move, "/dev/shm", "/tmp", false, false},
    {"move_across_file_systems_by_reading", Transfer::Move, "/dev/shm", "/tmp", false, true},
    {"replace_by_copy", Transfer::Copy, "/tmp", "/tmp", true, false},
    {"replace_across_file_systems", Transfer::Move, "/dev/shm", "/tmp", true, false},
};

using LayoutCase = std::tuple<CopyPath, FileLayout>;

class FileLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(FileLayouts, TheResultIsItsSourceByteForByteAndNoLarger) {
    const auto& [path, layout] = GetParam();
    if (!test::onDifferentFileSystems("/dev/shm", "/tmp")) {
        GTEST_SKIP() << "needs /dev/shm and /tmp on different file systems";
    }
    test::ScratchUserFolders user;  // a trash of its own for the replaces
    test::ScratchFolder source(path.sourceParent);
    test::ScratchFolder target(path.targetParent);
    writeLayout(source.pathOf(kListed), layout);
    const std::int64_t sourceBlocks = allocatedBytes(source.pathOf(kListed));
    if (path.replace) {
        target.write(kNewName, kOldTarget);
    }

    test::FaultyCalls calls;
    if (path.byReading) {
        calls.failEvery("copyFileRange", EXDEV);
    }
    PosixFileFunctions files(calls);
    ASSERT_EQ(files.openFolders(source.path(), target.path()).error, std::error_code());
    Transferred done;
    if (path.replace) {
        Result<TrashedFile> kept = files.reserveTrash(kNewName);
        ASSERT_TRUE(kept) << kept.error().message();
        done = files.replace(path.how, kListed, kNewName, &*kept);
        EXPECT_EQ(test::readFile(kept->file), kOldTarget);
    } else {
        done = files.transfer(path.how, kListed, kNewName);
    }
    ASSERT_EQ(done.error, std::error_code()) << done.error.message();
    EXPECT_TRUE(files.settleMoves({}).empty());

    EXPECT_EQ(differenceFrom(target.pathOf(kNewName), layout), "");
    EXPECT_LE(allocatedBytes(target.pathOf(kNewName)), sourceBlocks + kMetadataAllowance)
        << "holes were filled: " << test::dataBytes(layout) << " bytes of data";
    if (path.how == Transfer::Copy) {
        EXPECT_EQ(differenceFrom(source.pathOf(kListed), layout), "");
    } else {
        EXPECT_FALSE(std::filesystem::exists(source.pathOf(kListed)));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPathEveryLayout, FileLayouts,
                         ::testing::Combine(::testing::ValuesIn(kCopyPaths),
                                            ::testing::ValuesIn(test::fileLayouts())),
                         test::layoutCaseName<CopyPath>);

}  // namespace
}  // namespace plitvane
