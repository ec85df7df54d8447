#include "faulty_windows_calls.h"
#include "platform/windows/file_functions_windows.h"
#include "platform/windows/journal_folder_windows.h"
#include "platform/windows/wtf8.h"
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

// A name goes by a handle opened for deletion and its disposition: a createFile and a
// setFileInformation call.
bool FailingSystem::failedCallRemoves() const {
    return m_calls->failedKind() == "createFile" || m_calls->failedKind() == "setFileInformation";
}

void FailingSystem::renamesCrossFileSystems(const std::string& name) {
    m_calls->renamesCrossVolumes(name);
}

std::unique_ptr<JournalStore> FailingSystem::journalStoreIn(const std::string& folder) {
    return makeWindowsJournalStore(folder, *m_calls);
}

std::unique_ptr<FileFunctions> FailingSystem::fileLayer() {
    return std::make_unique<WindowsFileFunctions>(*m_calls);
}

std::uint64_t thisProcessId() {
    return GetCurrentProcessId();
}

}  // namespace plitvane::test
