/*
 * Runs the contract suites on POSIX. The journal store and the file layer of a FailingSystem get
 * the same FaultyCalls, so one step count and one planned failure cover both. cutOffAtCall kills a
 * forked child that does the work, and SystemUser looks into the folders that ScratchUserFolders
 * redirects.
 */
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include "faulty_calls.h"
#include "platform/posix/file_functions_posix.h"
#include "platform/posix/journal_folder_posix.h"
#include "scratch_user_folders.h"
#include "system_under_test.h"

namespace plitvane::test {

std::unique_ptr<SystemScratch> makeScratch(bool onAnotherFileSystem) {
    return std::make_unique<ScratchFolder>(onAnotherFileSystem ? "/dev/shm" : "/tmp");
}

struct FailingSystem::Calls : FaultyCalls {};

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

bool cutOffAtCall(int k, const std::function<void(FailingSystem&)>& work) {
    const pid_t child = fork();
    if (child == 0) {
        FailingSystem system;
        // SIGKILL cannot be caught, so no destructor or cleanup runs in the child. With k = 3 the
        // disk stays as the first two calls left it.
        system.m_calls->beforeStep(k, [] { raise(SIGKILL); });
        work(system);
        // Leaves without the exit handlers and stdio buffers copied from the parent, which would
        // otherwise run or be written twice.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child that got to _exit(0) made fewer than k calls, which gives false.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

struct SystemUser::Folders {
    ScratchUserFolders user;
};

SystemUser::SystemUser() : m_folders(std::make_unique<Folders>()) {}
SystemUser::~SystemUser() = default;

std::string SystemUser::journalFolder() const {
    return m_folders->user.journalFolder();
}

std::string SystemUser::journalPath(const std::string& fileName) const {
    return journalFolder() + "/" + fileName;
}

std::string SystemUser::keptElsewherePath(const std::string& name) const {
    return m_folders->user.homeTrash() + "/files/" + name;
}

std::map<std::string, std::string> SystemUser::keptElsewhere() const {
    return contentsOf(m_folders->user.homeTrash() + "/files");
}

std::set<std::string> SystemUser::keptEntries() const {
    std::set<std::string> entries;
    for (const char* part : {"/files", "/info"}) {
        const std::string folder = m_folders->user.homeTrash() + part;
        // The iterator throws on a missing folder, and a trash not used yet may have neither part.
        if (std::filesystem::exists(folder)) {
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                // The whole path goes in, so that equal names in the two parts stay apart.
                entries.insert(entry.path());
            }
        }
    }
    return entries;
}

void makeReadOnly(const std::string& path) {
    if (chmod(path.c_str(), 0444) != 0) {
        throw std::runtime_error("cannot make read-only: " + path);
    }
}

void makeSecondName(const std::string& existing, const std::string& link) {
    // The parameter `link` hides the function of that name, hence the leading colons.
    if (::link(existing.c_str(), link.c_str()) != 0) {
        throw std::runtime_error("cannot link " + link);
    }
}

std::uint64_t fileNumberOf(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link gives the number of the file it points to.
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::uint64_t thisProcessId() {
    return static_cast<std::uint64_t>(getpid());
}

}  // namespace plitvane::test
