/*
 * Checks how a string of drive roots and a probe's answers become a list of volumes, then that the
 * real system's list holds drive C. The first test puts fixed answers in place of the system and
 * records which roots are asked for a label; the second goes through mountedVolumes.
 */
#include "platform/windows/drive_list.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace plitvane {
namespace {

TEST(DriveList, EachDriveAsTheSelectorShowsIt) {
    const std::map<std::wstring, unsigned> types = {
        {L"A:\\", DRIVE_REMOVABLE}, {L"C:\\", DRIVE_FIXED},   {L"D:\\", DRIVE_CDROM},
        {L"E:\\", DRIVE_UNKNOWN},   {L"R:\\", DRIVE_RAMDISK}, {L"Z:\\", DRIVE_REMOTE}};
    std::vector<std::wstring> asked;
    const DriveProbe probe{
        .typeOf = [&](const std::wstring& root) { return types.at(root); },
        .labelOf = [&](const std::wstring& root) -> std::optional<std::wstring> {
            asked.push_back(root);
            if (root == L"D:\\") {
                return std::nullopt;  // no disc in the drive
            }
            return root == L"C:\\" ? L"СИСТЕМА" : L"RAM";
        },
        .remoteNameOf = [](const std::wstring&) { return std::wstring(L"\\\\Server\\Фото"); },
    };
    // Six entries of three characters and a null make 24, and the closing null makes 25. The
    // length is passed because construction from a bare literal would stop at its first null.
    const std::wstring drives(L"Z:\\\0C:\\\0A:\\\0E:\\\0D:\\\0R:\\\0\0", 25);
    const std::vector<Volume> volumes = volumesFromDrives(drives, probe);
    // The drives come out by letter though Z was given first, E with its unknown type is dropped,
    // and labels turn to lower case. A drive without a disc stays in the list with an empty label.
    const std::vector<Volume> expected = {
        {.mountPath = "A:\\", .kind = VolumeKind::Removable, .label = ""},
        {.mountPath = "C:\\", .kind = VolumeKind::Fixed, .label = "система"},
        {.mountPath = "D:\\", .kind = VolumeKind::CdRom, .label = ""},
        {.mountPath = "R:\\", .kind = VolumeKind::Ram, .label = "ram"},
        {.mountPath = "Z:\\", .kind = VolumeKind::Network, .label = "\\\\server\\фото"},
    };
    EXPECT_EQ(volumes, expected);
    // A removable drive is never asked: a card reader without a card stays quiet.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), L"A:\\"), 0);
}

TEST(DriveList, ThisSystemsDrivesIncludeItsSystemDrive) {
    const std::vector<Volume> volumes = mountedVolumes();
    const auto system = std::find_if(volumes.begin(), volumes.end(),
                                     [](const Volume& v) { return v.mountPath == "C:\\"; });
    ASSERT_NE(system, volumes.end());
    EXPECT_EQ(system->kind, VolumeKind::Fixed);
}

}  // namespace
}  // namespace plitvane
