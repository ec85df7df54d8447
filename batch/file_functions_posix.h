/*
 * Carries out a run's moves and copies through two folder descriptors that stay open between
 * calls, so openFolders must succeed before the other calls. A move first tries an exclusive
 * rename, and the errno it gets back decides the fallback: a hard link, a checked rename, or a
 * copy across file systems. Replacing renames over the target, either the listed file itself or a
 * finished temporary copy of it.
 */
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

#include "batch/file_functions.h"
#include "batch/posix_calls.h"

namespace plitvane {

/// The file functions on POSIX systems: *at calls relative to the two open folders, on the
/// names' exact bytes.
class PosixFileFunctions final : public FileFunctions {
  public:
    PosixFileFunctions();
    /// Makes every system call through `calls`, which must outlive this object.
    explicit PosixFileFunctions(PosixCalls& calls);
    ~PosixFileFunctions() override;
    PosixFileFunctions(const PosixFileFunctions&) = delete;
    PosixFileFunctions& operator=(const PosixFileFunctions&) = delete;

    using FileFunctions::openFolders;
    int openFolders(const std::string& sourceFolder, const std::string& targetFolder,
                    bool& targetFailed) override;
    int readTargetFolder(TargetFolder& folder) override;
    TargetTraits targetTraits() override;
    int park(const std::string& listed, std::string& temporaryName) override;
    TargetState examineTarget(const std::string& listed, const std::string& newName) override;
    int transfer(Transfer how, const std::string& listed, const std::string& newName) override;
    int replace(Transfer how, const std::string& listed, const std::string& newName) override;

  private:
    int moveWithoutReplacing(const std::string& listed, const std::string& newName);
    int moveByLink(const std::string& listed, const std::string& newName);
    int checkedRename(const std::string& listed, const std::string& newName);
    int moveAcrossFileSystems(const std::string& listed, const std::string& newName);
    int replaceByCopy(Transfer how, const std::string& listed, const std::string& newName);
    // With `flush` the copy is synced before success is returned; callers ask for it where the
    // source is then removed or the copy is renamed over another file.
    int copyToNewFile(const std::string& listed, const std::string& newName, bool flush);
    int copyToTemporaryFile(const std::string& listed, std::string& temporaryName);
    int writeCopy(int in, int out, const struct stat& source, bool setMode, bool flush);
    int copyContent(int in, int out, off_t size);
    std::string nextTemporaryName();
    void closeFolders();

    PosixCalls m_ownCalls;
    PosixCalls& m_calls;
    // Empty when unknown, and a copy then always sets its mode. With mask 022, a 0664 source is
    // created as 0644 and set again, while a 0644 source needs no second call.
    std::optional<mode_t> m_umask;
    int m_source = -1;
    int m_target = -1;
    unsigned m_temporaryCount = 0;
};

}  // namespace plitvane
