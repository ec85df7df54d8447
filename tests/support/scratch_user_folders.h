#pragma once

#include <memory>
#include <string>

#include "scratch_folder.h"

namespace plitvane::test {

/// The user's state and data folders (journals, trash) moved into a scratch folder while this
/// lives, so that no test writes into the home of whoever runs it.
class ScratchUserFolders {
  public:
    ScratchUserFolders();
    ~ScratchUserFolders();
    ScratchUserFolders(const ScratchUserFolders&) = delete;
    ScratchUserFolders& operator=(const ScratchUserFolders&) = delete;

    std::string journalFolder() const { return m_folder.path() + "/state/plitvane/runs"; }
    std::string homeTrash() const { return m_folder.path() + "/data/Trash"; }

  private:
    ScratchFolder m_folder;
    std::string m_oldState;
    std::string m_oldData;
    bool m_hadState;
    bool m_hadData;
};

}  // namespace plitvane::test
