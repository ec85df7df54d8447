/*
 * Checks how folder paths are brought to one form, cut into the rows of a tree, taken from a
 * current folder and compared with a root, under POSIX and Windows rules in the same run. Each
 * group pairs a struct of inputs and expected results with a parameterised test that reads one
 * case through GetParam(). The path style travels with the case into each call, so the
 * expectations come from the table and not from the platform that runs the tests. The groups share
 * no state.
 */
#include "platform/folder_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario_name.h"

namespace plitvane {
namespace {

using test::PrintTo;

constexpr PathStyle kPosix = PathStyle::Posix;
constexpr PathStyle kWindows = PathStyle::Windows;

// A path as given, in the form a folder tree keeps it, and the folder that holds it.
struct NormalCase {
    // Unique in its table and kept to letters, digits and underscores, which is what GoogleTest
    // asks of the name of a parameterised case.
    const char* scenario;
    PathStyle style;
    const char* given;
    const char* normal;
    // A root is its own parent, so a walk upwards comes to rest there instead of reaching an empty
    // path.
    const char* parent;
};

class NormalFolderPathTable : public ::testing::TestWithParam<NormalCase> {};

// The parent is asked of the path as given, not of its normal form, so parentFolderPath has to
// cope with untidy input too: "//a//b/" must give "/a".
TEST_P(NormalFolderPathTable, KeepsOneForm) {
    const NormalCase& c = GetParam();
    EXPECT_EQ(normalFolderPath(c.given, c.style), c.normal);
    EXPECT_EQ(parentFolderPath(c.given, c.style), c.parent);
}

// A root keeps its closing separator and other folders lose theirs. A ".." at the root is dropped:
// in "C:\a\.\b\..\..\.." the first ".." removes b, the second removes a, and the third finds only
// "C:\". Server and share together form one root, so the parent of "\\server\share\a" is
// "\\server\share\".
INSTANTIATE_TEST_SUITE_P(
    Paths, NormalFolderPathTable,
    ::testing::Values(
        NormalCase{"posix_root", kPosix, "/", "/", "/"},
        NormalCase{"posix_closing_and_doubled_slashes", kPosix, "//a//b/", "/a/b", "/a"},
        NormalCase{"posix_dots_taken_by_words", kPosix, "/a/./b/../c", "/a/c", "/a"},
        NormalCase{"posix_dots_above_the_root", kPosix, "/../..", "/", "/"},
        NormalCase{"posix_first_level", kPosix, "/Фото", "/Фото", "/"},
        NormalCase{"posix_backslash_is_a_name", kPosix, "/a\\b", "/a\\b", "/"},
        NormalCase{"windows_drive_root", kWindows, "C:\\", "C:\\", "C:\\"},
        NormalCase{"windows_bare_drive", kWindows, "d:", "D:\\", "D:\\"},
        NormalCase{"windows_lower_case_drive", kWindows, "c:\\Фото\\", "C:\\Фото", "C:\\"},
        NormalCase{"windows_forward_slashes", kWindows, "C:/a//b/", "C:\\a\\b", "C:\\a"},
        NormalCase{"windows_dots", kWindows, "C:\\a\\.\\b\\..\\..\\..", "C:\\", "C:\\"},
        NormalCase{"windows_long_path_prefix", kWindows, "\\\\?\\C:\\a\\b", "C:\\a\\b", "C:\\a"},
        NormalCase{"windows_network_share", kWindows, "\\\\server\\share\\a",
                   "\\\\server\\share\\a", "\\\\server\\share\\"},
        NormalCase{"windows_network_share_root", kWindows, "\\\\server\\share",
                   "\\\\server\\share\\", "\\\\server\\share\\"},
        NormalCase{"windows_long_network_prefix", kWindows, "\\\\?\\UNC\\server\\share\\a",
                   "\\\\server\\share\\a", "\\\\server\\share\\"}),
    test::ScenarioName());

// What a folder tree shows of a normal folder path: its rows from the root down, the current
// folder's own name, its depth, and the path of a sub-folder.
struct TreeCase {
    const char* scenario;
    PathStyle style;
    const char* folder;
    // Holds the root and the folder itself, hence one entry more than the depth.
    std::vector<std::string> fromRoot;
    // A root has no name of its own, so its whole path stands in.
    const char* lastPart;
    // Counts levels below the root: "\\s\d\a" has depth 1, since "\\s\d\" is the root.
    int depth;
    const char* child;  // of a sub-folder "x"
};

class FolderTreeTable : public ::testing::TestWithParam<TreeCase> {};

TEST_P(FolderTreeTable, ShowsThePath) {
    const TreeCase& c = GetParam();
    EXPECT_EQ(foldersFromRoot(c.folder, c.style), c.fromRoot);
    EXPECT_EQ(lastPathPart(c.folder, c.style), c.lastPart);
    EXPECT_EQ(pathDepth(c.folder, c.style), c.depth);
    // The separator is added only where the folder lacks one: "/" gives "/x", not "//x", while
    // "C:\a\Фото" needs a backslash before the x.
    EXPECT_EQ(childPath(c.folder, "x", c.style), c.child);
}

INSTANTIATE_TEST_SUITE_P(
    Trees, FolderTreeTable,
    ::testing::Values(
        TreeCase{"posix_root", kPosix, "/", {"/"}, "/", 0, "/x"},
        TreeCase{
            "posix_two_levels", kPosix, "/a/Фото", {"/", "/a", "/a/Фото"}, "Фото", 2, "/a/Фото/x"},
        TreeCase{"windows_drive_root", kWindows, "C:\\", {"C:\\"}, "C:\\", 0, "C:\\x"},
        TreeCase{"windows_two_levels",
                 kWindows,
                 "C:\\a\\Фото",
                 {"C:\\", "C:\\a", "C:\\a\\Фото"},
                 "Фото",
                 2,
                 "C:\\a\\Фото\\x"},
        TreeCase{"windows_network_share",
                 kWindows,
                 "\\\\s\\d\\a",
                 {"\\\\s\\d\\", "\\\\s\\d\\a"},
                 "a",
                 1,
                 "\\\\s\\d\\a\\x"}),
    test::ScenarioName());

// Whether a path needs a current folder, and what it becomes from one.
struct AbsoluteCase {
    const char* scenario;
    PathStyle style;
    const char* path;
    bool absolute;
    const char* fromFolder;  // taken from the folder "/w" or "C:\w"
};

class AbsolutePathTable : public ::testing::TestWithParam<AbsoluteCase> {};

TEST_P(AbsolutePathTable, TakesRelativePathsFromTheFolder) {
    const AbsoluteCase& c = GetParam();
    // Windows cases with another drive, such as "D:\a", show that an absolute path takes nothing
    // from this folder.
    const std::string folder = c.style == kWindows ? "C:\\w" : "/w";
    EXPECT_EQ(isAbsolutePath(c.path, c.style), c.absolute);
    // Normalised before the comparison, so the test does not fix the raw form of the joined path:
    // ".." from "/w" counts as right once it comes down to "/".
    EXPECT_EQ(normalFolderPath(absolutePathFrom(folder, c.path, c.style), c.style), c.fromFolder);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, AbsolutePathTable,
    ::testing::Values(AbsoluteCase{"posix_absolute", kPosix, "/a", true, "/a"},
                      AbsoluteCase{"posix_relative", kPosix, "a/b", false, "/w/a/b"},
                      AbsoluteCase{"posix_parent", kPosix, "..", false, "/"},
                      AbsoluteCase{"windows_drive_path", kWindows, "D:\\a", true, "D:\\a"},
                      AbsoluteCase{"windows_forward_slashes", kWindows, "D:/a", true, "D:\\a"},
                      AbsoluteCase{"windows_network", kWindows, "\\\\s\\d", true, "\\\\s\\d\\"},
                      AbsoluteCase{"windows_relative", kWindows, "a\\b", false, "C:\\w\\a\\b"},
                      AbsoluteCase{"windows_posix_path_is_relative", kWindows, "a/b", false,
                                   "C:\\w\\a\\b"}),
    test::ScenarioName());

// Which volume holds a folder: the drive selector shows the one with the longest root.
struct WithinCase {
    const char* scenario;
    PathStyle style;
    const char* folder;
    const char* root;
    bool within;
};

class WithinFolderTable : public ::testing::TestWithParam<WithinCase> {};

// A plain prefix test would be wrong here: "/media/ab" begins with "/media/a" but is its
// neighbour. The match has to end at a separator or at the end of the folder, which also makes a
// folder lie within itself.
TEST_P(WithinFolderTable, ComparesWholeParts) {
    const WithinCase& c = GetParam();
    EXPECT_EQ(isWithinFolder(c.folder, c.root, c.style), c.within);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, WithinFolderTable,
    ::testing::Values(
        WithinCase{"posix_root_holds_all", kPosix, "/media/a", "/", true},
        WithinCase{"posix_itself", kPosix, "/media/a", "/media/a", true},
        WithinCase{"posix_below", kPosix, "/media/a/b", "/media/a", true},
        WithinCase{"posix_name_that_begins_alike", kPosix, "/media/ab", "/media/a", false},
        WithinCase{"windows_drive_holds_its_folders", kWindows, "C:\\a", "C:\\", true},
        WithinCase{"windows_other_drive", kWindows, "D:\\a", "C:\\", false},
        WithinCase{"windows_share", kWindows, "\\\\s\\d\\a", "\\\\s\\d\\", true}),
    test::ScenarioName());

}  // namespace
}  // namespace plitvane
