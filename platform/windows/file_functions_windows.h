#pragma once

#include <string>
#include <vector>

#include "core/file_functions.h"
#include "platform/windows/recycle_bin.h"
#include "platform/windows/windows_calls.h"

namespace plitvane {

class PendingCopy;

/// The file functions on Windows: wide calls on long paths inside the two folders, and calls on
/// open handles wherever a step must touch exactly the file it looked at (a rename or removal
/// by handle takes that file, whatever stands at its name by then).
class WindowsFileFunctions : public FileFunctions {
  public:
    WindowsFileFunctions();
    /// Makes every system call through `calls`, which must outlive this object.
    explicit WindowsFileFunctions(WindowsCalls& calls);
    /// The same, keeping replaced files in `recycleBin` where it can.
    WindowsFileFunctions(WindowsCalls& calls, RecycleBin& recycleBin);
    ~WindowsFileFunctions() override;
    WindowsFileFunctions(const WindowsFileFunctions&) = delete;
    WindowsFileFunctions& operator=(const WindowsFileFunctions&) = delete;

    using FileFunctions::replace;
    using FileFunctions::reserveTrash;
    using FileFunctions::transfer;
    FolderOpening openFolders(const std::string& sourceFolder,
                              const std::string& targetFolder) override;
    void watchStop(const std::atomic<bool>* stop) override { m_stop = stop; }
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
    KeptPlace keptPlace() const override { return m_keptIn; }
    void dropTrashReservation(const TrashedFile& kept) override;
    std::error_code restoreFromTrash(const TrashedFile& kept, const std::string& listed) override;
    std::error_code removeIfSame(const std::string& listed, const FileIdentity& expected) override;
    std::error_code sameContent(const std::string& inSource, const std::string& inTarget) override;

  private:
    Transferred moveAcrossVolumes(const std::string& listed, const std::string& newName,
                                  const BeforeNaming& beforeNaming);
    Transferred copyToNewName(const std::string& listed, const std::string& newName,
                              PendingCopy& copy, const BeforeNaming& beforeNaming);
    std::error_code writeCopy(const std::string& listed, PendingCopy& copy);
    std::error_code copyBytes(HANDLE from, HANDLE to, bool sparse);
    std::error_code writeData(HANDLE to, const unsigned char* bytes, DWORD length,
                              ULONGLONG offset);
    std::error_code nameCopy(PendingCopy& copy, const std::wstring& path, bool replacing,
                             const BeforeNaming& beforeNaming);
    Transferred replaceKeepingOld(Transfer how, const std::string& listed,
                                  const std::string& newName, const TrashedFile& kept,
                                  const BeforeNaming& beforeNaming);
    std::error_code replaceForGood(Transfer how, const std::string& listed,
                                   const std::string& newName, const BeforeNaming& beforeNaming);
    std::error_code keepAside(const std::string& newName, TrashedFile& kept);
    std::error_code makeHiddenFolder(const std::wstring& folder);
    void recycle(TrashedFile& kept);
    std::error_code bringBack(const TrashedFile& kept, const std::wstring& to, FileNumbers numbers);
    std::error_code removeIfStill(const std::wstring& path, const FileIdentity& expected,
                                  bool wholeIdentity);
    std::error_code removeHeld(const std::wstring& path, const FileIdentity& expected,
                               bool wholeIdentity, FileNumbers numbers = FileNumbers::Kept);
    std::wstring sourcePath(const std::string& name) const;
    std::wstring targetPath(const std::string& name) const;
    std::wstring nextTemporary();

    WindowsCalls m_ownCalls;
    WindowsCalls& m_calls;
    ShellRecycleBin m_shellRecycleBin;
    RecycleBin& m_recycleBin;
    KeptPlace m_keptIn = KeptPlace::BesideName;  // where the last replaced file was kept
    const std::atomic<bool>* m_stop = nullptr;
    std::wstring m_source;  // the folders as long paths
    std::wstring m_target;
    bool m_oneVolume = false;  // a rename joins the two folders
    bool m_inPlace = false;    // the target is the source folder
    // How the two folders' file systems tell their files apart, as openFolders found them.
    FileNumbers m_sourceNumbers = FileNumbers::Kept;
    FileNumbers m_targetNumbers = FileNumbers::Kept;
    unsigned m_temporaries = 0;
    std::vector<UnsettledMove> m_unsettled;  // moves whose sources wait for the next settling
};

}  // namespace plitvane
