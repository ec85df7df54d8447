#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/windows/windows_calls.h"

namespace plitvane::test {

/// Windows calls that fail on purpose: the k-th call of all, or the n-th call of one kind, with
/// a chosen error code.
class FaultyWindowsCalls : public WindowsCalls {
  public:
    /// Fails the k-th call counted over all kinds (from 1).
    void failStep(int k, DWORD error) {
        m_failStep = k;
        m_stepError = error;
    }
    /// Fails the n-th call of one kind (from 1): "createFile", "moveFile", ...
    void failCall(const std::string& kind, int n, DWORD error) { m_failByKind[kind] = {n, error}; }
    /// Every move of a file named `name` fails with ERROR_NOT_SAME_DEVICE, as between volumes.
    void renamesCrossVolumes(const std::string& name);
    /// Every call from the k-th on fails and does nothing, as after a kill.
    void freezeFrom(int k) { m_freezeFrom = k; }
    /// Whether a call met the freeze.
    bool frozen() const { return m_frozen; }
    int steps() const { return m_steps; }
    /// Every moveFile call made, as (from, to).
    const std::vector<std::pair<std::wstring, std::wstring>>& moves() const { return m_moves; }
    /// The kind of call that failStep made fail, empty while none has.
    const std::string& failedKind() const { return m_failedKind; }

    HANDLE createFile(const wchar_t* path, DWORD access, DWORD share, DWORD disposition,
                      DWORD flags) override;
    BOOL moveFile(const wchar_t* from, const wchar_t* to, DWORD flags) override;
    BOOL getFileInformation(HANDLE file, BY_HANDLE_FILE_INFORMATION* info) override;
    BOOL setFileInformation(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, void* info,
                            DWORD size) override;
    BOOL readFile(HANDLE file, void* buffer, DWORD size, DWORD* read) override;
    BOOL writeFile(HANDLE file, const void* buffer, DWORD size, DWORD* written) override;
    BOOL readFileAt(HANDLE file, void* buffer, DWORD size, ULONGLONG offset, DWORD* read) override;
    BOOL writeFileAt(HANDLE file, const void* buffer, DWORD size, ULONGLONG offset,
                     DWORD* written) override;
    BOOL deviceControl(HANDLE file, DWORD code) override;
    BOOL flushFileBuffers(HANDLE file) override;
    BOOL lockFile(HANDLE file, DWORD flags, DWORD offsetLow, DWORD offsetHigh) override;
    BOOL createFolder(const wchar_t* path) override;
    BOOL createHardLink(const wchar_t* link, const wchar_t* existing) override;
    BOOL removeFolder(const wchar_t* path) override;
    BOOL readFolderEntries(HANDLE folder, bool fromStart, void* buffer, DWORD size) override;
    BOOL volumeInformation(HANDLE file, DWORD* longestName, DWORD* flags, wchar_t* fileSystem,
                           DWORD fileSystemSize) override;

  private:
    /// Counts a call of `kind`; true (with the error set) where it is to fail.
    bool fails(const std::string& kind);

    int m_steps = 0;
    int m_failStep = 0;
    int m_freezeFrom = 0;
    bool m_frozen = false;
    DWORD m_stepError = 0;
    std::string m_failedKind;
    std::map<std::string, std::pair<int, DWORD>> m_failByKind;
    std::map<std::string, int> m_counts;
    std::vector<std::pair<std::wstring, std::wstring>> m_moves;
    std::wstring m_crossingName;  // "\\NAME", as a path ends
};

}  // namespace plitvane::test
