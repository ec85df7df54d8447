/*
 * Runs the POSIX journal store and file layer over one FaultyCalls, so that a single step count
 * and planned failure cover both.
 */
#include <unistd.h>

#include <cerrno>

#include "faulty_calls.h"
#include "platform/posix/file_functions_posix.h"
#include "platform/posix/journal_folder_posix.h"
#include "scratch_user_folders.h"
#include "system_under_test.h"

namespace plitvane::test {

struct FailingSystem::Calls : FaultyCalls {
    // Redirects the user's folders for as long as the calls live. Two FailingSystems alive at once
    // must end in reverse order, or the environment is left pointing into a removed folder.
    ScratchUserFolders user;
};

FailingSystem::FailingSystem() : m_calls(std::make_unique<Calls>()) {}
FailingSystem::~FailingSystem() = default;

void FailingSystem::failStep(int k) {
    m_calls->failStep(k, EIO);
}

int FailingSystem::steps() const {
    return m_calls->steps();
}

bool FailingSystem::failedCallRemoves() const {
    return m_calls->failedKind() == "unlinkAt";
}

void FailingSystem::renamesCrossFileSystems(const std::string& name) {
    m_calls->renamesCrossFileSystems(name);
}

std::unique_ptr<JournalStore> FailingSystem::journalStoreIn(const std::string& folder) {
    return makePosixJournalStore(folder, *m_calls);
}

std::unique_ptr<FileFunctions> FailingSystem::fileLayer() {
    return std::make_unique<PosixFileFunctions>(*m_calls);
}

std::uint64_t thisProcessId() {
    return static_cast<std::uint64_t>(getpid());
}

}  // namespace plitvane::test
