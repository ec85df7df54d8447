#include "faulty_windows_calls.h"
#include "platform/windows/file_functions_windows.h"
#include "platform/windows/journal_folder_windows.h"
#include "system_under_test.h"

namespace plitvane::test {

struct FailingSystem::Calls : FaultyWindowsCalls {};

FailingSystem::FailingSystem() : m_calls(std::make_unique<Calls>()) {}
FailingSystem::~FailingSystem() = default;

void FailingSystem::failStep(int k) {
    m_calls->failStep(k, ERROR_WRITE_FAULT);
}

int FailingSystem::steps() const {
    return m_calls->steps();
}

std::unique_ptr<JournalStore> FailingSystem::journalStoreIn(const std::string& folder) {
    return makeWindowsJournalStore(folder, *m_calls);
}

std::unique_ptr<FileFunctions> FailingSystem::fileLayer() {
    return std::make_unique<WindowsFileFunctions>(*m_calls);
}

}  // namespace plitvane::test
