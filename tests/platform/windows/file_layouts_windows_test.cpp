// Every way the Windows file layer writes a file's bytes anew (a copy, a move across volumes,
// a replace of each), on every layout of data and holes: each result is its source byte for
// byte, and takes no more room on the disk than its source.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <tuple>

#include "faulty_windows_calls.h"
#include "file_layouts.h"
#include "platform/windows/file_functions_windows.h"
#include "platform/windows/wtf8.h"
#include "scenario_name.h"
#include "windows_scratch.h"

namespace plitvane {
namespace {

using test::FileLayout;
using test::PrintTo;

const std::string kListed = "Файл.bin";
const std::string kNewName = "fajl.bin";
const std::string kOldTarget = "the old file at the new name";

class File {
  public:
    File(const std::string& path, DWORD access, DWORD disposition)
        : m_handle(CreateFileW(wideFromWtf8(path).c_str(), access, FILE_SHARE_READ, nullptr,
                               disposition, 0, nullptr)) {}
    ~File() {
        if (valid()) {
            CloseHandle(m_handle);
        }
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_handle; }

  private:
    HANDLE m_handle;
};

OVERLAPPED at(std::int64_t offset) {
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset);
    position.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    return position;
}

// Writes a file of `layout`: its data where it stands, nothing written elsewhere, so that the
// file system makes holes where it can.
void writeLayout(const std::string& path, const FileLayout& layout) {
    File file(path, GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_TRUE(file.valid()) << path;
    std::string piece;
    for (const test::DataExtent& extent : layout.data) {
        for (std::int64_t offset = extent.offset; offset < extent.offset + extent.length;) {
            const std::int64_t length =
                std::min(extent.offset + extent.length - offset, test::kMiB);
            test::layoutBytes(layout, offset, length, piece);
            OVERLAPPED position = at(offset);
            DWORD written = 0;
            ASSERT_TRUE(WriteFile(file.get(), piece.data(), static_cast<DWORD>(piece.size()),
                                  &written, &position));
            offset += length;
        }
    }
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = layout.size;
    ASSERT_TRUE(SetFileInformationByHandle(file.get(), FileEndOfFileInfo, &end, sizeof end));
}

// Empty where the file at `path` holds exactly the bytes of `layout`; else where it differs.
std::string differenceFrom(const std::string& path, const FileLayout& layout) {
    File file(path, GENERIC_READ, OPEN_EXISTING);
    LARGE_INTEGER size{};
    if (!file.valid() || GetFileSizeEx(file.get(), &size) == FALSE) {
        return "cannot be read";
    }
    if (size.QuadPart != layout.size) {
        return "size " + std::to_string(size.QuadPart);
    }
    constexpr std::int64_t kPiece = 4 * test::kMiB;
    const auto got = std::make_unique<char[]>(kPiece);
    std::string expected;
    for (std::int64_t offset = 0; offset < layout.size; offset += kPiece) {
        const std::int64_t length = std::min(layout.size - offset, kPiece);
        test::layoutBytes(layout, offset, length, expected);
        OVERLAPPED position = at(offset);
        DWORD read = 0;
        if (ReadFile(file.get(), got.get(), static_cast<DWORD>(length), &read, &position) ==
                FALSE ||
            read != length) {
            return "cut short in the piece at " + std::to_string(offset);
        }
        if (std::memcmp(got.get(), expected.data(), expected.size()) != 0) {
            return "differs in the piece at " + std::to_string(offset);
        }
    }
    return {};
}

// The room that a file takes on its volume (under Wine, its blocks on the Linux side).
std::int64_t allocatedBytes(const std::string& path) {
    File file(path, GENERIC_READ, OPEN_EXISTING);
    FILE_STANDARD_INFO info{};
    GetFileInformationByHandleEx(file.get(), FileStandardInfo, &info, sizeof info);
    return info.AllocationSize.QuadPart;
}

// Holes are kept in whole units of 64 KiB, as NTFS allocates a sparse file: each extent may
// take up to one unit more than its data, and the file system its own records beside.
std::int64_t roomAllowance(const FileLayout& layout) {
    return 64 * test::kKiB * static_cast<std::int64_t>(layout.data.size() + 1);
}

struct CopyPath {
    const char* scenario;
    Transfer how;
    bool acrossVolumes;  // the first move is refused as between two volumes: the file is copied
    bool replace;        // over an old file at the new name, which is kept
};

const CopyPath kCopyPaths[] = {
    {"copy", Transfer::Copy, false, false},
    {"move_across_volumes", Transfer::Move, true, false},
    {"replace_by_copy", Transfer::Copy, false, true},
    {"replace_across_volumes", Transfer::Move, true, true},
};

using LayoutCase = std::tuple<CopyPath, FileLayout>;

class WindowsFileLayouts : public testing::TestWithParam<LayoutCase> {};

TEST_P(WindowsFileLayouts, TheResultIsItsSourceByteForByteAndNoLarger) {
    const auto& [path, layout] = GetParam();
    test::WindowsScratch source;
    test::WindowsScratch target;
    writeLayout(source.pathOf(kListed), layout);
    const std::int64_t sourceRoom = allocatedBytes(source.pathOf(kListed));
    if (path.replace) {
        target.write(kNewName, kOldTarget);
    }
    test::FaultyWindowsCalls calls;
    if (path.acrossVolumes) {
        calls.failCall("moveFile", 1, ERROR_NOT_SAME_DEVICE);  // one volume under Wine
    }
    WindowsFileFunctions files(calls);
    ASSERT_FALSE(files.openFolders(source.path(), target.path()).error);
    Transferred done;
    if (path.replace) {
        const Result<TrashedFile> kept = files.reserveTrash(kNewName);
        ASSERT_TRUE(kept) << kept.error().message();
        done = files.replace(path.how, kListed, kNewName, &*kept);
    } else {
        done = files.transfer(path.how, kListed, kNewName);
    }
    ASSERT_FALSE(done.error) << done.error.message();
    EXPECT_TRUE(files.settleMoves({}).empty());

    EXPECT_EQ(differenceFrom(target.pathOf(kNewName), layout), "");
    EXPECT_LE(allocatedBytes(target.pathOf(kNewName)), sourceRoom + roomAllowance(layout));
    if (path.how == Transfer::Copy) {
        EXPECT_EQ(differenceFrom(source.pathOf(kListed), layout), "");
    } else {
        EXPECT_EQ(GetFileAttributesW(wideFromWtf8(source.pathOf(kListed)).c_str()),
                  INVALID_FILE_ATTRIBUTES);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPathEveryLayout, WindowsFileLayouts,
                         testing::Combine(testing::ValuesIn(kCopyPaths),
                                          testing::ValuesIn(test::fileLayouts())),
                         test::layoutCaseName<CopyPath>);

}  // namespace
}  // namespace plitvane
