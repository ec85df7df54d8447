#pragma once

#include "core/undo/journal_store.h"
#include "platform/posix/posix_calls.h"

namespace plitvane {

/// The journals as files "ID.journal" (mode 0600) in a folder of mode 0700.
class PosixJournalStore final : public JournalStore {
  public:
    explicit PosixJournalStore(std::string folder);
    /// Makes its system calls through `calls`, which must outlive it.
    PosixJournalStore(std::string folder, PosixCalls& calls);
    PosixJournalStore(const PosixJournalStore&) = delete;
    PosixJournalStore& operator=(const PosixJournalStore&) = delete;

    /// $XDG_STATE_HOME/plitvane/runs, by default ~/.local/state/plitvane/runs; empty where the
    /// environment names no home.
    static std::string folderFromEnvironment();

    Result<std::unique_ptr<JournalSink>> create(JournalHeader& header) override;
    Result<std::vector<std::string>> ids() override;
    Result<Journal> read(const std::string& id) override;
    bool inUse(const std::string& id) override;
    Result<std::unique_ptr<JournalSink>> reopen(const std::string& id) override;
    std::string folder() const override { return m_folder; }

  private:
    std::string pathOf(std::string_view id) const;
    void removeOldest();
    void removeIfFree(const std::string& path);

    PosixCalls m_ownCalls;
    PosixCalls& m_calls;
    std::string m_folder;
};

}  // namespace plitvane
