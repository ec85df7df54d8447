#pragma once

#include "batch/journal_store.h"

namespace plitvane {

/// The journals as files "ID.journal" (mode 0600) in a folder of mode 0700.
class PosixJournalStore final : public JournalStore {
  public:
    explicit PosixJournalStore(std::string folder);

    /// $XDG_STATE_HOME/plitvane/runs, by default ~/.local/state/plitvane/runs; empty where the
    /// environment names no home.
    static std::string folderFromEnvironment();

    std::unique_ptr<JournalSink> create(JournalHeader& header, int& error) override;
    std::vector<std::string> ids(int& error) override;
    std::optional<Journal> read(const std::string& id, int& error) override;
    std::unique_ptr<JournalSink> reopen(const std::string& id, int& error) override;
    std::string folder() const override { return m_folder; }

  private:
    std::string pathOf(std::string_view id) const;
    void removeOldest();

    std::string m_folder;
};

}  // namespace plitvane
