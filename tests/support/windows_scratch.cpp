/*
 * Gives a test a temporary folder on Windows and reads, writes and lists whole files in it. Paths
 * come in as WTF-8 and are widened for the system's calls; found names are turned back. contentsOf
 * walks a tree into one flat map, which keptByKind can make comparable between runs. Making and
 * writing throw on failure, while the removal in the destructor goes on past errors.
 */
#include "windows_scratch.h"

#include <windows.h>

#include <stdexcept>

#include "platform/windows/wtf8.h"

namespace plitvane::test {

namespace {

std::wstring wide(const std::string& text) {
    return wideFromWtf8(text);
}

void removeTree(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            // Following these would enter the same folder without end or climb out of the scratch
            // folder and delete there.
            if (name == L"." || name == L"..") {
                continue;
            }
            const std::wstring path = folder + L"\\" + name;
            // DeleteFileW refuses a read-only file, so the attributes are cleared first. The test
            // for a folder below uses those read before.
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                removeTree(path);
            } else {
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(find, &entry) != FALSE);
        // Closed before the folder is removed, as an open search handle can keep it from going.
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
}

std::string readWhole(const std::wstring& path) {
    // A file that cannot be opened becomes a marker, so that the listing still shows the other
    // entries.
    try {
        return readFile(wtf8FromWide(path));
    } catch (const std::runtime_error&) {
        return "<unreadable>";
    }
}

}  // namespace

std::string readFile(const std::string& path) {
    // Sharing everything lets a file be read while another handle holds it open for writing or
    // deletion.
    HANDLE file = CreateFileW(wideFromWtf8(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot read " + path);
    }
    std::string content;
    char buffer[4096];
    DWORD got = 0;
    // Success with no bytes is the end of the file: 10000 bytes come as 4096, 4096 and 1808.
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) != FALSE && got > 0) {
        content.append(buffer, got);
    }
    CloseHandle(file);
    return content;
}

WindowsScratch::WindowsScratch() {
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0) {
        throw std::runtime_error("no temporary folder");
    }
    // Shared by every instance, so folders made one after another in a process get different
    // numbers; the process id keeps parallel test programs apart.
    static unsigned made = 0;
    for (;;) {
        const std::wstring folder = std::wstring(temp, length) + L"plitvane-test-" +
                                    std::to_wstring(GetCurrentProcessId()) + L"-" +
                                    std::to_wstring(++made);
        if (CreateDirectoryW(folder.c_str(), nullptr) != FALSE) {
            m_path = wtf8FromWide(folder);
            return;
        }
        // A name left over from an earlier process with the same id is passed over by counting on.
        // Another error would come back at each try, so it throws.
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            throw std::runtime_error("cannot make a scratch folder");
        }
    }
}

WindowsScratch::~WindowsScratch() {
    removeTree(wide(m_path));
}

void writeFile(const std::string& path, const std::string& content) {
    HANDLE file = CreateFileW(wideFromWtf8(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot write " + path);
    }
    DWORD written = 0;
    const BOOL wrote =
        WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(file);
    // A short write counts as a failure. Content too long for a DWORD is caught here too, as its
    // size was cut in the cast.
    if (wrote == FALSE || written != content.size()) {
        throw std::runtime_error("cannot write " + path);
    }
}

void WindowsScratch::write(const std::string& name, const std::string& content) const {
    writeFile(pathOf(name), content);
}

void WindowsScratch::makeFolder(const std::string& name) const {
    if (CreateDirectoryW(wide(pathOf(name)).c_str(), nullptr) == FALSE) {
        throw std::runtime_error("cannot make " + name);
    }
}

std::map<std::string, std::string> WindowsScratch::contents() const {
    return contentsOf(m_path);
}

std::map<std::string, std::string> contentsOf(const std::string& folder) {
    std::map<std::string, std::string> found;
    const std::wstring path = wide(folder);
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &entry);
    // A missing folder gives an empty map, just as an empty one does.
    if (find == INVALID_HANDLE_VALUE) {
        return found;
    }
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") {
            continue;
        }
        const bool isFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        std::string value = isFolder ? "<folder>" : readWhole(path + L"\\" + name);
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0) {
            value += " [hidden]";
        }
        found[wtf8FromWide(name)] = value;
        if (isFolder) {
            // Each level puts its own name in front: "x.txt" in "sub" becomes "sub/x.txt". The
            // path on disk takes a backslash, the key a slash.
            for (const auto& [inner, content] : contentsOf(folder + "\\" + wtf8FromWide(name))) {
                found[wtf8FromWide(name) + "/" + inner] = content;
            }
        }
    } while (FindNextFileW(find, &entry) != FALSE);
    FindClose(find);
    return found;
}

std::map<std::string, std::string> keptByKind(const std::map<std::string, std::string>& files) {
    std::map<std::string, std::string> out;
    for (const auto& [name, content] : files) {
        const std::size_t slash = name.find('/');
        // ".plitvane-kept-812-1/a.txt" becomes "<kept>/a.txt", and the folder itself "<kept>".
        // Several kept folders fall together, the last in map order winning for equal names.
        out[name.starts_with(".plitvane-kept-")
                ? "<kept>" + (slash == std::string::npos ? "" : name.substr(slash))
                : name] = content;
    }
    return out;
}

}  // namespace plitvane::test
