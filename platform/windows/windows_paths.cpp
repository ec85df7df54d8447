#include "platform/windows/windows_paths.h"

#include "platform/windows/system_library.h"
#include "platform/windows/wtf8.h"

namespace plitvane {

namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";

bool isAbsolute(const std::string& name) {
    return name.starts_with("\\\\") ||
           (name.size() >= 3 && name[1] == ':' && (name[2] == '\\' || name[2] == '/'));
}

}  // namespace

std::wstring longPath(const std::string& path) {
    const std::wstring wide = wideFromWtf8(path.empty() ? "." : path);
    if (wide.starts_with(kLongPrefix)) {
        return wide;
    }
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return {};
    }
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) {
        return {};
    }
    full.resize(length);
    while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) {
        full.pop_back();
    }
    if (full.starts_with(L"\\\\")) {
        return std::wstring(kLongUncPrefix) + full.substr(2);
    }
    return std::wstring(kLongPrefix) + full;
}

std::wstring pathIn(const std::wstring& folder, const std::string& name) {
    if (isAbsolute(name)) {
        return longPath(name);
    }
    std::wstring path = folder;
    if (!path.ends_with(L'\\')) {
        path += L'\\';
    }
    return path + wideFromWtf8(name);
}

std::string shownPath(const std::wstring& path) {
    if (path.starts_with(kLongUncPrefix)) {
        return "\\\\" + wtf8FromWide(std::wstring_view(path).substr(kLongUncPrefix.size()));
    }
    if (path.starts_with(kLongPrefix)) {
        return wtf8FromWide(std::wstring_view(path).substr(kLongPrefix.size()));
    }
    return wtf8FromWide(path);
}

std::string knownFolderPath(REFKNOWNFOLDERID id) {
    static const auto getPath =
        systemFunction<decltype(SHGetKnownFolderPath)>(L"shell32.dll", "SHGetKnownFolderPath");
    wchar_t* path = nullptr;
    std::string folder;
    if (getPath != nullptr && SUCCEEDED(getPath(id, 0, nullptr, &path))) {
        folder = wtf8FromWide(path);
    }
    freeComMemory(path);
    return folder;
}

FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& info) {
    // FILETIME counts 100 ns from 1601; 11644473600 seconds lie between 1601 and 1970.
    constexpr std::int64_t kTicksPerSecond = 10'000'000;
    constexpr std::int64_t kSecondsBefore1970 = 11'644'473'600;
    const std::int64_t ticks = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
        info.ftLastWriteTime.dwLowDateTime);
    return {.device = info.dwVolumeSerialNumber,
            .inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
            .size = static_cast<std::int64_t>(
                (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow),
            .modifiedSeconds = ticks / kTicksPerSecond - kSecondsBefore1970,
            .modifiedNanoseconds = static_cast<std::int32_t>((ticks % kTicksPerSecond) * 100),
            .folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
}

}  // namespace plitvane
