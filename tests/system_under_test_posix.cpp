#include <cerrno>

#include "faulty_calls.h"
#include "platform/posix/file_functions_posix.h"
#include "platform/posix/journal_folder_posix.h"
#include "system_under_test.h"

namespace plitvane::test {

struct FailingSystem::Calls : FaultyCalls {};

FailingSystem::FailingSystem() : m_calls(std::make_unique<Calls>()) {}
FailingSystem::~FailingSystem() = default;

void FailingSystem::failStep(int k) {
    m_calls->failStep(k, EIO);
}

int FailingSystem::steps() const {
    return m_calls->steps();
}

std::unique_ptr<JournalStore> FailingSystem::journalStoreIn(const std::string& folder) {
    return makePosixJournalStore(folder, *m_calls);
}

std::unique_ptr<FileFunctions> FailingSystem::fileLayer() {
    return std::make_unique<PosixFileFunctions>(*m_calls);
}

}  // namespace plitvane::test
