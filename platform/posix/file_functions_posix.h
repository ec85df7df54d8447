#pragma once

#include <sys/stat.h>

#include <string>

#include "core/file_functions.h"
#include "platform/posix/file_copier_posix.h"
#include "platform/posix/posix_calls.h"
#include "platform/posix/temporary_names_posix.h"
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

    using FileFunctions::replace;
    using FileFunctions::reserveTrash;
    using FileFunctions::transfer;
    FolderOpening openFolders(const std::string& sourceFolder,
                              const std::string& targetFolder) override;
    void watchStop(const std::atomic<bool>* stop) override { m_copier.watchStop(stop); }
    int removeStaleTemporaries(const std::vector<std::string>& names) override;
    Result<TargetFolder> readTargetFolder() override;
    TargetTraits targetTraits() override;
    TargetState examineTarget(const std::string& listed, const std::string& newName) override;
    Transferred transfer(Transfer how, const std::string& listed, const std::string& newName,
                         const BeforeNaming& beforeNaming) override;
    Transferred replace(Transfer how, const std::string& listed, const std::string& newName,
                        const TrashedFile* kept, const BeforeNaming& beforeNaming) override;
    bool settleDue() const override;
    std::vector<UnsettledMove> settleMoves(
        const std::function<std::error_code()>& securing) override;
    Result<std::string> folderPath(FolderSide side) override;
    FileNumbers fileNumbers(FolderSide side) override {
        return side == FolderSide::Source ? m_sourceNumbers : m_targetNumbers;
    }
    Result<FileIdentity> identify(FolderSide side, const std::string& name) override;
    Result<TrashedFile> reserveTrash(const std::string& newName,
                                     const BeforeReserving& beforeReserving) override;
    void dropTrashReservation(const TrashedFile& kept) override;
    std::error_code restoreFromTrash(const TrashedFile& kept, const std::string& listed) override;
    std::error_code removeIfSame(const std::string& listed, const FileIdentity& expected) override;
    std::error_code sameContent(const std::string& inSource, const std::string& inTarget) override;

  private:
    Transferred moveWithoutReplacing(const std::string& listed, const std::string& newName,
                                     const BeforeNaming& beforeNaming);
    Transferred moveAcrossFileSystems(const std::string& listed, const std::string& newName,
                                      const BeforeNaming& beforeNaming);
    Transferred moveLinkAcrossFileSystems(const std::string& listed, const std::string& newName,
                                          const struct stat& link,
                                          const BeforeNaming& beforeNaming);
    void removeSourceLater(const std::string& listed, const std::string& newName, off_t size,
                           const FileIdentity& source, const FileIdentity& made);
    std::error_code removeSourceIfSame(const std::string& listed, const FileIdentity& source);
    void removeCopyIfSame(const std::string& newName, const FileIdentity& made);
    Transferred replaceKeepingOld(Transfer how, const std::string& listed,
                                  const std::string& newName, const TrashedFile& kept,
                                  const BeforeNaming& beforeNaming);
    void putBackFromTrash(const std::string& newName, const TrashedFile& kept);
    Transferred replaceForGood(Transfer how, const std::string& listed, const std::string& newName,
                               const BeforeNaming& beforeNaming);
    Transferred replaceByCopy(Transfer how, const std::string& listed, const std::string& newName,
                              const BeforeNaming& beforeNaming);
    Transferred copyToNewName(const std::string& listed, const std::string& newName,
                              const BeforeNaming& beforeNaming);
    void closeFolders();

    int folderOf(FolderSide side) const { return side == FolderSide::Source ? m_source : m_target; }

    PosixCalls m_ownCalls;
    PosixCalls& m_calls;
    TemporaryNames m_names;
    FileCopier m_copier;
    bool m_renamesWork = false;  // both folders are on one mount: a rename joins them
    // How the two folders' file systems tell their files apart, as openFolders found them.
    FileNumbers m_sourceNumbers = FileNumbers::Kept;
    FileNumbers m_targetNumbers = FileNumbers::Kept;
    int m_source = -1;
    int m_target = -1;
    std::vector<UnsettledMove> m_unsettled;  // moves whose sources wait for the next flush
    std::uint64_t m_unsettledBytes = 0;
    FreedesktopTrash m_trash;
};

}  // namespace plitvane
