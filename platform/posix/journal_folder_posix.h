#pragma once

#include "core/undo/folder_journal_store.h"
#include "core/undo/journal_folder.h"
#include "platform/posix/posix_calls.h"

namespace plitvane {

/// The journal folder on Linux: a folder of mode 0700 holding files of mode 0600, each locked
/// by an open file description's own lock.
class PosixJournalFolder final : public JournalFolder {
  public:
    explicit PosixJournalFolder(std::string path);
    /// Makes its system calls through `calls`, which must outlive it.
    PosixJournalFolder(std::string path, PosixCalls& calls);
    PosixJournalFolder(const PosixJournalFolder&) = delete;
    PosixJournalFolder& operator=(const PosixJournalFolder&) = delete;

    /// $XDG_STATE_HOME/plitvane/runs, by default ~/.local/state/plitvane/runs; empty where the
    /// environment names no home.
    static std::string pathFromEnvironment();

    std::error_code make() override;
    Result<std::unique_ptr<JournalFile>> createNew(const std::string& name) override;
    Result<std::unique_ptr<JournalFile>> open(const std::string& name,
                                              JournalAccess access) override;
    Result<std::vector<Entry>> list() override;
    std::error_code renameWithoutReplacing(JournalFile& file, const std::string& from,
                                           const std::string& to) override;
    std::error_code remove(JournalFile& file, const std::string& name) override;
    std::error_code flushEntries() override;
    Now now() override;
    std::string path() const override { return m_path; }

  private:
    std::string pathOf(const std::string& name) const { return m_path + "/" + name; }

    PosixCalls m_ownCalls;
    PosixCalls& m_calls;
    std::string m_path;
};

/// The journal store in `folder`, making its system calls through `calls` (which must outlive
/// it), so that tests can make them fail.
std::unique_ptr<JournalStore> makePosixJournalStore(std::string folder, PosixCalls& calls);

}  // namespace plitvane
