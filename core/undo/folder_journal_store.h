#pragma once

#include <memory>

#include "core/undo/journal_folder.h"
#include "core/undo/journal_store.h"

namespace plitvane {

/// The journals as files "ID.journal" in a folder of the system's: how they are started,
/// listed, read, locked and reopened is decided here once for every system, which gives only
/// the primitives of `JournalFolder`.
class FolderJournalStore final : public JournalStore {
  public:
    explicit FolderJournalStore(std::unique_ptr<JournalFolder> folder);

    Result<std::unique_ptr<JournalSink>> create(JournalHeader& header) override;
    Result<std::vector<std::string>> ids() override;
    Result<Journal> read(const std::string& id) override;
    bool inUse(const std::string& id) override;
    Result<std::unique_ptr<JournalSink>> reopen(const std::string& id) override;
    std::string folder() const override { return m_folder->path(); }

  private:
    // What one reading of the folder finds: the kept runs' ids, newest first, and the journals
    // that killed runs left before they had their names.
    struct Found {
        std::vector<std::string> ids;
        std::vector<std::string> starting;
    };

    Result<std::unique_ptr<JournalSink>> startAs(JournalHeader& header);
    Result<Found> readFolder();
    void removeOldest();
    void removeIfFree(const std::string& name);

    std::unique_ptr<JournalFolder> m_folder;
};

}  // namespace plitvane
