#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

#include "core/file_functions.h"
#include "platform/posix/posix_calls.h"
#include "platform/posix/trash_freedesktop.h"

namespace plitvane {

/// The file functions on Linux: *at calls relative to the two open folders, on the names'
/// exact bytes.
class PosixFileFunctions : public FileFunctions {
  public:
    PosixFileFunctions();
    /// Makes every system call through `calls`, which must outlive this object.
    explicit PosixFileFunctions(PosixCalls& calls);
    ~PosixFileFunctions() override;
    PosixFileFunctions(const PosixFileFunctions&) = delete;
    PosixFileFunctions& operator=(const PosixFileFunctions&) = delete;

    using FileFunctions::openFolders;
    using FileFunctions::replace;
    using FileFunctions::transfer;
    int openFolders(const std::string& sourceFolder, const std::string& targetFolder,
                    bool& targetFailed) override;
    void watchStop(const std::atomic<bool>* stop) override { m_stop = stop; }
    int removeStaleTemporaries(const std::vector<std::string>& names) override;
    int readTargetFolder(TargetFolder& folder) override;
    TargetTraits targetTraits() override;
    TargetState examineTarget(const std::string& listed, const std::string& newName) override;
    int transfer(Transfer how, const std::string& listed, const std::string& newName,
                 FileIdentity* made) override;
    int replace(Transfer how, const std::string& listed, const std::string& newName,
                TrashedFile* kept, FileIdentity* made) override;
    bool settleDue() const override;
    std::vector<UnsettledMove> settleMoves(const std::function<int()>& securing) override;
    int folderPath(FolderSide side, std::string& path) override;
    int identify(FolderSide side, const std::string& name, FileIdentity& identity) override;
    int reserveTrash(const std::string& newName, TrashedFile& kept) override;
    void dropTrashReservation(const TrashedFile& kept) override;
    int restoreFromTrash(const TrashedFile& kept, const std::string& listed) override;
    int removeIfSame(const std::string& listed, const FileIdentity& expected) override;
    int sameContent(const std::string& inSource, const std::string& inTarget) override;

  private:
    // A complete copy not yet under its name: an unnamed file, or a hidden temporary where
    // the file system has no unnamed files.
    struct PendingCopy;

    int moveWithoutReplacing(const std::string& listed, const std::string& newName,
                             FileIdentity* made);
    int moveAcrossFileSystems(const std::string& listed, const std::string& newName,
                              FileIdentity* made);
    int moveLinkAcrossFileSystems(const std::string& listed, const std::string& newName,
                                  const struct stat& link, FileIdentity* made);
    void removeSourceLater(const std::string& listed, const std::string& newName, off_t size,
                           const FileIdentity& source, const FileIdentity& made);
    int removeSourceIfSame(const std::string& listed, const FileIdentity& source);
    void removeCopyIfSame(const std::string& newName, const FileIdentity& made);
    int replaceKeepingOld(Transfer how, const std::string& listed, const std::string& newName,
                          TrashedFile& kept, FileIdentity* made);
    void putBackFromTrash(const std::string& newName, const TrashedFile& kept);
    int replaceForGood(Transfer how, const std::string& listed, const std::string& newName);
    int replaceByCopy(Transfer how, const std::string& listed, const std::string& newName);
    int copyToNewName(const std::string& listed, const std::string& newName, FileIdentity* made);
    int writeCopy(const std::string& listed, PendingCopy& copy, bool flush);
    int nameWithoutReplacing(PendingCopy& copy, const std::string& newName);
    int copyContent(int in, int out, const struct stat& source);
    int copyRange(int in, int out, off_t begin, off_t end);
    int copyByReading(int in, int out, off_t length);
    int copyMetadata(int in, int out, const struct stat& source);
    int copyExtendedAttributes(int in, int out);
    int linkUnnamed(int fd, const std::string& name);
    bool stopRequested() const { return m_stop != nullptr && m_stop->load(); }
    std::string nextTemporaryName(std::string_view suffix);
    template <typename Attempt>
    int withFreeTemporaryName(std::string& name, Attempt attempt, std::string_view suffix);
    void closeFolders();

    int folderOf(FolderSide side) const { return side == FolderSide::Source ? m_source : m_target; }

    PosixCalls m_ownCalls;
    PosixCalls& m_calls;
    const std::atomic<bool>* m_stop = nullptr;
    std::optional<mode_t> m_umask;
    // What the target folder has shown so far, so that calls known to fail are not repeated.
    bool m_cloneFails = false;      // FICLONE is not served between these folders
    bool m_emptyPathFails = false;  // linkat(AT_EMPTY_PATH) is not permitted to this process
    bool m_renamesWork = false;     // both folders are on one mount: a rename joins them
    uid_t m_newOwner = 0;           // who owns a file newly made in the target
    gid_t m_newGroup = 0;
    int m_source = -1;
    int m_target = -1;
    unsigned m_temporaryCount = 0;
    std::vector<UnsettledMove> m_unsettled;  // moves whose sources wait for the next flush
    std::uint64_t m_unsettledBytes = 0;
    FreedesktopTrash m_trash;
};

}  // namespace plitvane
