#pragma once

#include <sys/stat.h>

#include <atomic>
#include <optional>
#include <string>
#include <system_error>

#include "core/file_functions.h"
#include "core/file_identity.h"
#include "core/file_layer.h"
#include "platform/posix/posix_calls.h"
#include "platform/posix/temporary_names_posix.h"

namespace plitvane {

/// A complete copy not yet under its name: an unnamed file, or a hidden temporary where the
/// file system has no unnamed files. What is not named when it goes is removed.
struct PendingCopy final : UnnamedCopy {
    PendingCopy(PosixCalls& calls, int folder) : m_calls(calls), m_folder(folder) {}
    ~PendingCopy() override;
    PendingCopy(const PendingCopy&) = delete;
    PendingCopy& operator=(const PendingCopy&) = delete;

    /// Closes the file now: a failing close can mean lost data.
    std::error_code close();

    int fd = -1;
    std::string temporaryName;  // empty for an unnamed file
    bool named = false;         // the copy stands under its new name; nothing to clean up

  private:
    PosixCalls& m_calls;
    int m_folder;
};

/// Copies a file of the source folder into the target folder as cp -a does: its data (blocks
/// shared where the file system can, holes kept), its extended attributes, owner, permission
/// bits and times. The copy takes a name only when it is complete, and never replaces one.
class FileCopier {
  public:
    /// Every system call goes through `calls`; temporary names come from `names`. Both must
    /// outlive this object.
    FileCopier(PosixCalls& calls, TemporaryNames& names);

    /// Copies go from `source` to `target` from now on; what the earlier folders showed is
    /// forgotten. `targetStat` describes the target folder, `targetNumbers` how its file system
    /// tells files apart.
    void useFolders(int source, int target, const struct stat& targetStat,
                    FileNumbers targetNumbers);
    void watchStop(const std::atomic<bool>* stop) { m_stop = stop; }

    /// The listed file's content and metadata into a new file that no name shows yet; flushed
    /// when asked (a replace, which removes the old file at once). ChangedWhileCopied where
    /// the source changed meanwhile.
    std::error_code write(const std::string& listed, PendingCopy& copy, bool flush);
    /// Gives the finished copy the name `newName`, never replacing what stands there.
    std::error_code nameWithoutReplacing(PendingCopy& copy, const std::string& newName);
    /// Gives the finished copy the name `newName`, replacing what stands there in one step.
    std::error_code nameReplacing(PendingCopy& copy, const std::string& newName);
    /// A symbolic link of the source folder, as a link to the same place under a hidden name
    /// of the target, with the link's owner and times.
    std::error_code writeLink(const std::string& listed, const struct stat& link,
                              PendingCopy& copy);

  private:
    std::error_code nameTemporarily(PendingCopy& copy);
    void noteNamed(PendingCopy& copy, const std::string& newName);
    std::error_code openCopy(PendingCopy& copy, mode_t mode);
    std::error_code linkUnnamed(int fd, const std::string& name);
    std::error_code copyContent(int in, int out, const struct stat& source);
    std::error_code copyRange(int in, int out, off_t begin, off_t end);
    std::error_code copyByReading(int in, int out, off_t begin, off_t end);
    std::error_code copyMetadata(int in, int out, const struct stat& source);
    std::error_code copyExtendedAttributes(int in, int out);
    bool stopRequested() const { return m_stop != nullptr && m_stop->load(); }

    PosixCalls& m_calls;
    TemporaryNames& m_names;
    const std::atomic<bool>* m_stop = nullptr;
    std::optional<mode_t> m_umask;
    int m_source = -1;
    int m_target = -1;
    FileNumbers m_targetNumbers = FileNumbers::Kept;
    // What the target folder has shown so far, so that calls known to fail are not repeated.
    bool m_cloneFails = false;      // FICLONE is not served between these folders
    bool m_emptyPathFails = false;  // linkat(AT_EMPTY_PATH) is not permitted to this process
    uid_t m_newOwner = 0;           // who owns a file newly made in the target
    gid_t m_newGroup = 0;
};

}  // namespace plitvane
