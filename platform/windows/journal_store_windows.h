#pragma once

#include "core/undo/journal_store.h"
#include "platform/windows/windows_calls.h"

namespace plitvane {

/// The journals as files "ID.journal" in the user's own local application data. A run or an
/// undo holds its journal by a byte-range lock far beyond its end (LockFileEx), which keeps
/// other holders out without stopping anyone from reading the lines.
class WindowsJournalStore final : public JournalStore {
  public:
    explicit WindowsJournalStore(std::string folder);
    /// Makes its system calls through `calls`, which must outlive it.
    WindowsJournalStore(std::string folder, WindowsCalls& calls);
    WindowsJournalStore(const WindowsJournalStore&) = delete;
    WindowsJournalStore& operator=(const WindowsJournalStore&) = delete;

    /// %LOCALAPPDATA%\Plitvane\runs; empty where the environment names no such folder.
    static std::string folderFromEnvironment();

    Result<std::unique_ptr<JournalSink>> create(JournalHeader& header) override;
    Result<std::vector<std::string>> ids() override;
    Result<Journal> read(const std::string& id) override;
    bool inUse(const std::string& id) override;
    Result<std::unique_ptr<JournalSink>> reopen(const std::string& id) override;
    std::string folder() const override { return m_folder; }

  private:
    std::wstring pathOf(std::string_view fileName) const;
    std::error_code makeFolders();
    std::error_code makeFolderAndParents(const std::wstring& path);
    void removeOldest();
    void removeIfFree(const std::wstring& path);

    WindowsCalls m_ownCalls;
    WindowsCalls& m_calls;
    std::string m_folder;
};

}  // namespace plitvane
