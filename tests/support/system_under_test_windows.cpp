/*
 * Runs the contract suites on Windows. The journal store and the file layer of a FailingSystem get
 * the same FaultyWindowsCalls, and cutOffAtCall freezes those calls instead of killing a process.
 * Replaced files stay beside their names here, so the functions that look for them elsewhere
 * answer empty. The free functions at the end call Win32 directly and so add nothing to steps().
 */
#include <stdexcept>

#include "faulty_windows_calls.h"
#include "platform/windows/file_functions_windows.h"
#include "platform/windows/journal_folder_windows.h"
#include "platform/windows/wtf8.h"
#include "system_under_test.h"

namespace plitvane::test {

std::unique_ptr<SystemScratch> makeScratch(bool) {
    return std::make_unique<WindowsScratch>();
}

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

// No fork: the work goes on in this process, but from the k-th call on nothing it does reaches
// the disk. Handles still close (closing goes past the seam), as a killed process's do.
bool cutOffAtCall(int k, const std::function<void(FailingSystem&)>& work) {
    FailingSystem system;
    system.m_calls->freezeFrom(k);
    // The work runs on in this process and meets failures from call k on, so it has to return in
    // spite of them: an exception from it would leave this function too.
    work(system);
    return system.m_calls->frozen();
}

struct SystemUser::Folders {
    WindowsScratch place;
};

SystemUser::SystemUser() : m_folders(std::make_unique<Folders>()) {}
SystemUser::~SystemUser() = default;

std::string SystemUser::journalFolder() const {
    // This only names the path; the constructor makes the scratch folder but not "runs" in it.
    return m_folders->place.pathOf("runs");
}

std::string SystemUser::journalPath(const std::string& fileName) const {
    return journalFolder() + "\\" + fileName;
}

std::string SystemUser::keptElsewherePath(const std::string&) const {
    return {};
}

std::map<std::string, std::string> SystemUser::keptElsewhere() const {
    return {};
}

std::set<std::string> SystemUser::keptEntries() const {
    return {};
}

void makeReadOnly(const std::string& path) {
    const std::wstring wide = wideFromWtf8(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    // The failure value has all bits set, so it is checked before use as attributes. The OR keeps
    // the others, such as hidden, which the call would otherwise replace.
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        SetFileAttributesW(wide.c_str(), attributes | FILE_ATTRIBUTE_READONLY) == FALSE) {
        throw std::runtime_error("cannot make read-only: " + path);
    }
}

void makeSecondName(const std::string& existing, const std::string& link) {
    // The new name comes first here, the reverse of this function's own order.
    if (CreateHardLinkW(wideFromWtf8(link).c_str(), wideFromWtf8(existing).c_str(), nullptr) ==
        FALSE) {
        throw std::runtime_error("cannot link " + link);
    }
}

std::uint64_t fileNumberOf(const std::string& path) {
    // Access 0 is enough to ask for the file's data about itself, and sharing everything lets this
    // open beside other handles. The backup flag lets a folder be opened too.
    HANDLE file = CreateFileW(wideFromWtf8(path).c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 0;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file, &info) != FALSE;
    CloseHandle(file);
    // Widened before the shift, as a 32-bit value cannot be shifted by 32: high 1 and low 2 give
    // 0x100000002.
    return known ? (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow : 0;
}

std::uint64_t thisProcessId() {
    return GetCurrentProcessId();
}

}  // namespace plitvane::test
