/*
 * Turns a list of drive roots into volumes with a kind and a label. The list is cut root by root,
 * the probe names each root's type, and that type decides whether a network name, a volume label
 * or nothing is asked for next. The system is reached only through the probe's three functions, so
 * the listing itself works the same with any answers.
 */
#include "platform/windows/drive_list.h"

#include <windows.h>
#include <winnetwk.h>

#include <algorithm>

#include "platform/windows/wtf8.h"

namespace plitvane {

namespace {

std::optional<VolumeKind> kindOf(unsigned type) {
    switch (type) {
        case DRIVE_REMOVABLE:
            return VolumeKind::Removable;
        case DRIVE_FIXED:
            return VolumeKind::Fixed;
        case DRIVE_REMOTE:
            return VolumeKind::Network;
        case DRIVE_CDROM:
            return VolumeKind::CdRom;
        case DRIVE_RAMDISK:
            return VolumeKind::Ram;
        default:
            return std::nullopt;  // no root, or a kind the system does not know
    }
}

std::string lowerCase(const std::wstring& text) {
    // LCMapStringEx takes a length of 0 as an error, so an empty text ends here.
    if (text.empty()) {
        return {};
    }
    std::wstring lower(text.size() * 2, L'\0');
    const int length = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, text.data(),
                                     static_cast<int>(text.size()), lower.data(),
                                     static_cast<int>(lower.size()), nullptr, nullptr, 0);
    // The mapping gives 0 when it fails, also where the doubled room is too small; the text then
    // keeps its own case.
    if (length <= 0) {
        return wtf8FromWide(text);
    }
    lower.resize(static_cast<std::size_t>(length));
    return wtf8FromWide(lower);
}

// The system's critical-error dialogs are off while the drives are asked.
class QuietErrors {
  public:
    // The mode belongs to the calling thread alone, so other threads keep their dialogs.
    QuietErrors() { SetThreadErrorMode(SEM_FAILCRITICALERRORS, &m_previous); }
    ~QuietErrors() { SetThreadErrorMode(m_previous, nullptr); }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

  private:
    DWORD m_previous = 0;
};

}  // namespace

std::vector<Volume> volumesFromDrives(std::wstring_view drives, const DriveProbe& probe) {
    std::vector<Volume> volumes;
    while (!drives.empty() && drives.front() != L'\0') {
        // For "C:\" NUL "D:\" NUL, the first `end` is 3: the root is "C:\" and 4 characters are
        // dropped, leaving "D:\" in front. A last root without its NUL gives npos, which both min
        // calls bring back to the view's size.
        const std::size_t end = std::min(drives.find(L'\0'), drives.size());
        const std::wstring root(drives.substr(0, end));
        drives.remove_prefix(std::min(end + 1, drives.size()));
        const std::optional<VolumeKind> kind = kindOf(probe.typeOf(root));
        if (!kind) {
            continue;
        }
        Volume volume{.mountPath = wtf8FromWide(root), .kind = *kind, .label = {}};
        if (*kind == VolumeKind::Network) {
            // A network drive is not asked for its volume label, and a removable one matches
            // neither branch, so its label stays empty.
            volume.label = lowerCase(probe.remoteNameOf(root));
        } else if (*kind != VolumeKind::Removable) {
            volume.label = lowerCase(probe.labelOf(root).value_or(L""));
        }
        volumes.push_back(std::move(volume));
    }
    std::sort(volumes.begin(), volumes.end(),
              [](const Volume& a, const Volume& b) { return a.mountPath < b.mountPath; });
    return volumes;
}

DriveProbe systemDriveProbe() {
    return {
        .typeOf = [](const std::wstring& root) { return GetDriveTypeW(root.c_str()); },
        .labelOf = [](const std::wstring& root) -> std::optional<std::wstring> {
            const QuietErrors quiet;
            wchar_t label[MAX_PATH + 1] = {};
            if (GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr,
                                      nullptr, 0) == FALSE) {
                return std::nullopt;
            }
            return std::wstring(label);
        },
        .remoteNameOf = [](const std::wstring& root) -> std::wstring {
            // WNetGetConnectionW wants the device name without the backslash: "Z:\" becomes "Z:".
            const std::wstring drive = root.substr(0, 2);  // "Z:"
            wchar_t remote[MAX_PATH + 1] = {};
            DWORD length = MAX_PATH + 1;
            if (WNetGetConnectionW(drive.c_str(), remote, &length) != NO_ERROR) {
                return {};
            }
            return remote;
        },
    };
}

}  // namespace plitvane
