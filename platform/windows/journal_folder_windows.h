#pragma once

#include "core/undo/journal_folder.h"
#include "core/undo/journal_store.h"
#include "platform/windows/windows_calls.h"

namespace plitvane {

/// The journal folder on Windows, in the user's own local application data. A run or an undo
/// holds its journal by a byte-range lock far beyond its end (LockFileEx), which keeps other
/// holders out without stopping anyone from reading the lines.
class WindowsJournalFolder final : public JournalFolder {
  public:
    explicit WindowsJournalFolder(std::string path);
    /// Makes its system calls through `calls`, which must outlive it.
    WindowsJournalFolder(std::string path, WindowsCalls& calls);
    WindowsJournalFolder(const WindowsJournalFolder&) = delete;
    WindowsJournalFolder& operator=(const WindowsJournalFolder&) = delete;

    /// %LOCALAPPDATA%\Plitvane\runs; empty where the environment names no such folder.
    static std::string pathFromEnvironment();

    std::error_code make() override;
    Result<std::unique_ptr<JournalFile>> createNew(const std::string& name) override;
    Result<std::unique_ptr<JournalFile>> open(const std::string& name,
                                              JournalAccess access) override;
    Result<std::vector<Entry>> list() override;
    std::error_code renameWithoutReplacing(JournalFile& file, const std::string& from,
                                           const std::string& to) override;
    std::error_code remove(JournalFile& file, const std::string& name) override;
    std::error_code flushEntries() override { return {}; }  // NTFS logs its entries itself
    Now now() override;
    std::string path() const override { return m_path; }

  private:
    std::wstring pathOf(const std::string& name) const;
    std::error_code makeFolderAndParents(const std::wstring& path);

    WindowsCalls m_ownCalls;
    WindowsCalls& m_calls;
    std::string m_path;
};

/// The journal store in `folder`, making its system calls through `calls` (which must outlive
/// it), so that tests can make them fail.
std::unique_ptr<JournalStore> makeWindowsJournalStore(std::string folder, WindowsCalls& calls);

}  // namespace plitvane
