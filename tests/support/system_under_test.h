#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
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

/// A scratch folder; where asked, on another file system than the others (POSIX: in RAM, on
/// /dev/shm; Windows under Wine has one volume, and its tests make renames say otherwise).
std::unique_ptr<SystemScratch> makeScratch(bool onAnotherFileSystem);

/// This system's calls, of which one fails on purpose where told.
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

    friend bool cutOffAtCall(int k, const std::function<void(FailingSystem&)>& work);
};

/// Runs `work` on this system's calls and cuts it off just before its k-th call, as a kill
/// would: where the system can fork (POSIX), a child process is killed then; elsewhere every
/// later call fails and changes nothing, as nothing that a killed process would do reaches
/// the disk. True where it was cut off, false where the work ended first.
bool cutOffAtCall(int k, const std::function<void(FailingSystem&)>& work);

/// The user's folders for journals and for replaced files, scratch folders while this lives.
class SystemUser {
  public:
    SystemUser();
    ~SystemUser();
    SystemUser(const SystemUser&) = delete;
    SystemUser& operator=(const SystemUser&) = delete;

    std::string journalFolder() const;
    /// The path of the file `fileName` in the journal folder.
    std::string journalPath(const std::string& fileName) const;
    /// Where the trash keeps a replaced file of that name; empty where replaced files stay
    /// beside their names (Windows).
    std::string keptElsewherePath(const std::string& name) const;
    /// The replaced files that the system keeps outside the run's folders (the trash), by
    /// name; on Windows they stay beside their names, in the folders.
    std::map<std::string, std::string> keptElsewhere() const;
    /// Every entry of that place, notes included.
    std::set<std::string> keptEntries() const;

  private:
    struct Folders;
    std::unique_ptr<Folders> m_folders;
};

/// Where `folder`'s contents hold replaced files kept beside their names: the entries inside
/// the hidden kept folders, by name; and the contents without them.
std::map<std::string, std::string> keptBeside(const std::map<std::string, std::string>& folder);
std::map<std::string, std::string> withoutKept(std::map<std::string, std::string> folder);

/// The contents without any entry of this program's own (temporaries, kept folders): what a
/// person sees of the folder.
std::map<std::string, std::string> withoutOwnEntries(std::map<std::string, std::string> folder);

/// Marks the file at `path` read-only, as the system's own tools would; throws where it cannot.
void makeReadOnly(const std::string& path);

/// Gives the file at `existing` the second name `link` (a hard link); throws where it cannot.
void makeSecondName(const std::string& existing, const std::string& link);

/// The number by which the file system knows the file at `path`; 0 where nothing is there.
std::uint64_t fileNumberOf(const std::string& path);

/// This process's id, as the system numbers processes.
std::uint64_t thisProcessId();

}  // namespace plitvane::test
