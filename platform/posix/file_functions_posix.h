/*
 * Keeps the state behind file operations between one source and one target folder: a descriptor
 * for each, how each file system numbers its files, and whether a rename can join the two.
 * openFolders has to come first, because the descriptors start at -1 and the other values at their
 * defaults. Later calls name a side or work on the target, and folderOf turns a side into its
 * descriptor. The copier, the temporary names and the trash are members, so they live exactly as
 * long as this object.
 */
#pragma once

#include <sys/stat.h>

#include <string>

#include "core/file_functions.h"
#include "core/file_layer.h"
#include "platform/posix/file_copier_posix.h"
#include "platform/posix/posix_calls.h"
#include "platform/posix/temporary_names_posix.h"
#include "platform/posix/trash_freedesktop.h"

namespace plitvane {

/// The file functions on Linux: *at calls relative to the two open folders, on the names'
/// exact bytes.
class PosixFileFunctions : public FileLayer {
  public:
    PosixFileFunctions();
    /// Makes every system call through `calls`, which must outlive this object.
    explicit PosixFileFunctions(PosixCalls& calls);
    ~PosixFileFunctions() override;
    // A copy would hold the same descriptor numbers, and its m_calls could refer to the m_ownCalls
    // of the object it was copied from.
    PosixFileFunctions(const PosixFileFunctions&) = delete;
    PosixFileFunctions& operator=(const PosixFileFunctions&) = delete;

    using FileFunctions::reserveTrash;
    FolderOpening openFolders(const std::string& sourceFolder,
                              const std::string& targetFolder) override;
    void watchStop(const std::atomic<bool>* stop) override { m_copier.watchStop(stop); }
    Result<TargetFolder> readTargetFolder() override;
    TargetTraits targetTraits() override;
    TargetState examineTarget(const std::string& listed, const std::string& newName) override;
    Result<std::string> folderPath(FolderSide side) override;
    // Before openFolders has run, the answer is FileNumbers::Kept for both sides, the members'
    // initial value.
    FileNumbers fileNumbers(FolderSide side) override {
        return side == FolderSide::Source ? m_sourceNumbers : m_targetNumbers;
    }
    Result<FileIdentity> identify(FolderSide side, const std::string& name) override;
    // Declaring this overload would hide the base's others of the same name, which is why the
    // using-declaration above brings them back.
    Result<TrashedFile> reserveTrash(const std::string& newName,
                                     const BeforeReserving& beforeReserving) override;
    void dropTrashReservation(const TrashedFile& kept) override;
    std::error_code restoreFromTrash(const TrashedFile& kept, const std::string& listed) override;
    std::error_code removeIfSame(const std::string& listed, const FileIdentity& expected) override;

  protected:
    std::error_code rename(const std::string& listed, const std::string& newName,
                           Naming naming) override;
    // Answers false until the folders are found to be on one mount.
    bool renamesJoinFolders() const override { return m_renamesWork; }
    Result<std::unique_ptr<UnnamedCopy>> writeCopy(const std::string& listed, CopyFor use) override;
    std::error_code nameCopy(UnnamedCopy& copy, const std::string& newName, Naming naming) override;
    std::error_code keepAside(const std::string& newName, TrashedFile& went) override;
    void putBack(const TrashedFile& went, const std::string& newName) override;
    Result<std::string> keepSecondName(const std::string& newName) override;
    void restoreSecondName(const std::string& secondName, const std::string& newName) override;
    std::error_code flushTargetEntries() override;
    std::error_code flushTargetFileSystem() override;
    std::error_code removeIfStill(FolderSide side, const std::string& name,
                                  const FileIdentity& expected, Sameness sameness) override;
    Result<std::unique_ptr<FileReader>> openToRead(FolderSide side,
                                                   const std::string& name) override;
    bool processGone(std::uint64_t pid) override;
    bool removeTemporary(const std::string& name) override;

  private:
    std::error_code removeHeld(FolderSide side, const std::string& name,
                               const FileIdentity& expected, bool wholeIdentity,
                               FileNumbers numbers);
    void closeFolders();

    // Gives -1 while no folder is open. That differs from AT_FDCWD, so an *at call with a relative
    // name fails instead of reaching into the working directory.
    int folderOf(FolderSide side) const { return side == FolderSide::Source ? m_source : m_target; }

    // Declared before the other members, so it is constructed before them and destroyed after
    // them; m_calls may refer to it for the object's whole life.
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
    FreedesktopTrash m_trash;
};

}  // namespace plitvane
