// Where the window opens when it is given no folder: the folder it was started from, except
// where a shortcut or Explorer started it, under Program Files.
#include <shlobj.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/system.h"
#include "platform/windows/windows_paths.h"
#include "platform/windows/wtf8.h"
#include "windows_scratch.h"

namespace plitvane {
namespace {

// Runs with the process's current folder at `folder`, then puts the old one back.
std::string startingFolderFrom(const std::string& folder) {
    wchar_t before[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    EXPECT_TRUE(SetCurrentDirectoryW(wideFromWtf8(folder).c_str())) << folder;
    std::string starting = startingFolder();
    SetCurrentDirectoryW(before);
    return starting;
}

TEST(StartingFolder, IsWhereTheProgramWasStartedUnlessThatIsUnderProgramFiles) {
    const test::WindowsScratch elsewhere;
    EXPECT_EQ(startingFolderFrom(elsewhere.path()), elsewhere.path());

    const std::string programs = knownFolderPath(FOLDERID_ProgramFiles);
    ASSERT_FALSE(programs.empty());
    const std::string install =
        programs + "\\Plitvane test " + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(wideFromWtf8(install).c_str(), nullptr));
    const std::string profile = knownFolderPath(FOLDERID_Profile);
    EXPECT_EQ(startingFolderFrom(install), profile);
    EXPECT_EQ(startingFolderFrom(programs), profile);
    RemoveDirectoryW(wideFromWtf8(install).c_str());
}

}  // namespace
}  // namespace plitvane
