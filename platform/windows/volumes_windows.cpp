/*
 * Lists the mounted volumes from the system's drive strings, which stand in one buffer, each ended
 * by a null.
 */
#include <windows.h>

#include "platform/volumes.h"
#include "platform/windows/drive_list.h"

namespace plitvane {

std::vector<Volume> mountedVolumes() {
    const DWORD needed = GetLogicalDriveStringsW(0, nullptr);
    std::wstring drives(needed + 1, L'\0');
    const DWORD length = GetLogicalDriveStringsW(needed, drives.data());
    // A length above needed means that the list grew between the calls.
    if (length == 0 || length > needed) {
        return {};
    }
    drives.resize(length);
    return volumesFromDrives(drives, systemDriveProbe());
}

}  // namespace plitvane
