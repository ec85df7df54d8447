#include "faulty_windows_calls.h"

#include <string_view>

#include "platform/windows/wtf8.h"

namespace plitvane::test {

void FaultyWindowsCalls::renamesCrossVolumes(const std::string& name) {
    m_crossingName = L"\\" + wideFromWtf8(name);
}

bool FaultyWindowsCalls::fails(const std::string& kind) {
    ++m_steps;
    const int count = ++m_counts[kind];
    if (m_freezeFrom > 0 && m_steps >= m_freezeFrom) {
        m_frozen = true;
        SetLastError(ERROR_NOT_READY);
        return true;
    }
    if (m_steps == m_failStep) {
        m_failedKind = kind;
        SetLastError(m_stepError);
        return true;
    }
    const auto planned = m_failByKind.find(kind);
    if (planned != m_failByKind.end() && planned->second.first == count) {
        SetLastError(planned->second.second);
        return true;
    }
    return false;
}

HANDLE FaultyWindowsCalls::createFile(const wchar_t* path, DWORD access, DWORD share,
                                      DWORD disposition, DWORD flags) {
    return fails("createFile") ? INVALID_HANDLE_VALUE
                               : WindowsCalls::createFile(path, access, share, disposition, flags);
}

BOOL FaultyWindowsCalls::moveFile(const wchar_t* from, const wchar_t* to, DWORD flags) {
    m_moves.emplace_back(from, to);
    if (fails("moveFile")) {
        return FALSE;
    }
    if (!m_crossingName.empty() && std::wstring_view(from).ends_with(m_crossingName)) {
        SetLastError(ERROR_NOT_SAME_DEVICE);
        return FALSE;
    }
    return WindowsCalls::moveFile(from, to, flags);
}

BOOL FaultyWindowsCalls::getFileInformation(HANDLE file, BY_HANDLE_FILE_INFORMATION* info) {
    return fails("getFileInformation") ? FALSE : WindowsCalls::getFileInformation(file, info);
}

BOOL FaultyWindowsCalls::setFileInformation(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, void* info,
                                            DWORD size) {
    return fails("setFileInformation") ? FALSE
                                       : WindowsCalls::setFileInformation(file, kind, info, size);
}

BOOL FaultyWindowsCalls::readFile(HANDLE file, void* buffer, DWORD size, DWORD* read) {
    return fails("readFile") ? FALSE : WindowsCalls::readFile(file, buffer, size, read);
}

BOOL FaultyWindowsCalls::writeFile(HANDLE file, const void* buffer, DWORD size, DWORD* written) {
    return fails("writeFile") ? FALSE : WindowsCalls::writeFile(file, buffer, size, written);
}

BOOL FaultyWindowsCalls::readFileAt(HANDLE file, void* buffer, DWORD size, ULONGLONG offset,
                                    DWORD* read) {
    return fails("readFileAt") ? FALSE : WindowsCalls::readFileAt(file, buffer, size, offset, read);
}

BOOL FaultyWindowsCalls::writeFileAt(HANDLE file, const void* buffer, DWORD size, ULONGLONG offset,
                                     DWORD* written) {
    return fails("writeFileAt") ? FALSE
                                : WindowsCalls::writeFileAt(file, buffer, size, offset, written);
}

BOOL FaultyWindowsCalls::deviceControl(HANDLE file, DWORD code) {
    return fails("deviceControl") ? FALSE : WindowsCalls::deviceControl(file, code);
}

BOOL FaultyWindowsCalls::flushFileBuffers(HANDLE file) {
    return fails("flushFileBuffers") ? FALSE : WindowsCalls::flushFileBuffers(file);
}

BOOL FaultyWindowsCalls::lockFile(HANDLE file, DWORD flags, DWORD offsetLow, DWORD offsetHigh) {
    return fails("lockFile") ? FALSE : WindowsCalls::lockFile(file, flags, offsetLow, offsetHigh);
}

BOOL FaultyWindowsCalls::createFolder(const wchar_t* path) {
    return fails("createFolder") ? FALSE : WindowsCalls::createFolder(path);
}

BOOL FaultyWindowsCalls::createHardLink(const wchar_t* link, const wchar_t* existing) {
    return fails("createHardLink") ? FALSE : WindowsCalls::createHardLink(link, existing);
}

BOOL FaultyWindowsCalls::removeFolder(const wchar_t* path) {
    return fails("removeFolder") ? FALSE : WindowsCalls::removeFolder(path);
}

BOOL FaultyWindowsCalls::readFolderEntries(HANDLE folder, bool fromStart, void* buffer,
                                           DWORD size) {
    return fails("readFolderEntries")
               ? FALSE
               : WindowsCalls::readFolderEntries(folder, fromStart, buffer, size);
}

BOOL FaultyWindowsCalls::volumeInformation(HANDLE file, DWORD* longestName, DWORD* flags,
                                           wchar_t* fileSystem, DWORD fileSystemSize) {
    return fails("volumeInformation") ? FALSE
                                      : WindowsCalls::volumeInformation(file, longestName, flags,
                                                                        fileSystem, fileSystemSize);
}

}  // namespace plitvane::test
