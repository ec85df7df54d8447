#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/file_functions.h"
#include "core/undo/journal_store.h"

#ifdef _WIN32
#include "windows_scratch.h"
#else
#include "scratch_folder.h"
#endif

namespace plitvane::test {

// What the contract suites take of the system they run on: each port's implementation through
// the system's own seam of calls, so that one suite checks every system alike.

#ifdef _WIN32
using SystemScratch = WindowsScratch;
#else
using SystemScratch = ScratchFolder;
#endif

/// This system's calls, of which one fails on purpose where told. While it lives, the user's
/// folders where replaced files are kept are scratch folders of its own.
class FailingSystem {
  public:
    FailingSystem();
    ~FailingSystem();
    FailingSystem(const FailingSystem&) = delete;
    FailingSystem& operator=(const FailingSystem&) = delete;

    /// Fails the k-th call counted over all kinds (from 1) with an input/output error.
    void failStep(int k);
    /// How many calls were made.
    int steps() const;
    /// Whether the call that failStep made fail was one that removes a name.
    bool failedCallRemoves() const;
    /// Renames of the file named `name` say that its folder and the target lie on two file
    /// systems, as where a move must copy.
    void renamesCrossFileSystems(const std::string& name);

    /// The journal store in `folder`, calling through these calls.
    std::unique_ptr<JournalStore> journalStoreIn(const std::string& folder);
    /// The file layer, calling through these calls.
    std::unique_ptr<FileFunctions> fileLayer();

  private:
    struct Calls;
    std::unique_ptr<Calls> m_calls;
};

/// This process's id, as the system numbers processes.
std::uint64_t thisProcessId();

}  // namespace plitvane::test
