#pragma once

#include <string>
#include <vector>

#include "core/file_functions.h"
#include "core/file_layer.h"
#include "platform/windows/file_copier_windows.h"
#include "platform/windows/recycle_bin.h"
#include "platform/windows/windows_calls.h"

namespace plitvane {

/// The file functions on Windows: wide calls on long paths inside the two folders, and calls on
/// open handles wherever a step must touch exactly the file it looked at (a rename or removal
/// by handle takes that file, whatever stands at its name by then).
class WindowsFileFunctions : public FileLayer {
  public:
    WindowsFileFunctions();
    /// Makes every system call through `calls`, which must outlive this object.
    explicit WindowsFileFunctions(WindowsCalls& calls);
    /// The same, keeping replaced files in `recycleBin` where it can.
    WindowsFileFunctions(WindowsCalls& calls, RecycleBin& recycleBin);
    ~WindowsFileFunctions() override;
    WindowsFileFunctions(const WindowsFileFunctions&) = delete;
    WindowsFileFunctions& operator=(const WindowsFileFunctions&) = delete;

    using FileFunctions::reserveTrash;
    FolderOpening openFolders(const std::string& sourceFolder,
                              const std::string& targetFolder) override;
    void watchStop(const std::atomic<bool>* stop) override { m_copier.watchStop(stop); }
    Result<TargetFolder> readTargetFolder() override;
    TargetTraits targetTraits() override;
    TargetState examineTarget(const std::string& listed, const std::string& newName) override;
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

  protected:
    std::error_code rename(const std::string& listed, const std::string& newName,
                           Naming naming) override;
    bool renamesJoinFolders() const override { return m_oneVolume; }
    Result<std::unique_ptr<UnnamedCopy>> writeCopy(const std::string& listed, CopyFor use) override;
    std::error_code nameCopy(UnnamedCopy& copy, const std::string& newName, Naming naming) override;
    std::error_code keepAside(const std::string& newName, TrashedFile& went) override;
    void putBack(const TrashedFile& went, const std::string& newName) override;
    Result<std::string> keepSecondName(const std::string& newName) override;
    void restoreSecondName(const std::string& secondName, const std::string& newName) override;
    // Each copy is flushed as it is written, and NTFS logs its entries itself.
    std::error_code flushTargetEntries() override { return {}; }
    std::error_code flushTargetFileSystem() override { return {}; }
    std::error_code removeIfStill(FolderSide side, const std::string& name,
                                  const FileIdentity& expected, Sameness sameness) override;
    Result<std::unique_ptr<FileReader>> openToRead(FolderSide side,
                                                   const std::string& name) override;
    bool processGone(std::uint64_t pid) override;
    bool removeTemporary(const std::string& name) override;

  private:
    std::error_code makeHiddenFolder(const std::wstring& folder);
    void recycle(TrashedFile& kept);
    std::error_code bringBack(const TrashedFile& kept, const std::wstring& to, FileNumbers numbers);
    std::error_code removeHeld(const std::wstring& path, const FileIdentity& expected,
                               bool wholeIdentity, FileNumbers numbers = FileNumbers::Kept);
    std::wstring sourcePath(const std::string& name) const;
    std::wstring targetPath(const std::string& name) const;
    std::wstring pathOf(FolderSide side, const std::string& name) const;

    WindowsCalls m_ownCalls;
    WindowsCalls& m_calls;
    ShellRecycleBin m_shellRecycleBin;
    RecycleBin& m_recycleBin;
    KeptPlace m_keptIn = KeptPlace::BesideName;  // where the last replaced file was kept
    FileCopier m_copier;
    std::wstring m_source;  // the folders as long paths
    std::wstring m_target;
    bool m_oneVolume = false;  // a rename joins the two folders
    bool m_inPlace = false;    // the target is the source folder
    // How the two folders' file systems tell their files apart, as openFolders found them.
    FileNumbers m_sourceNumbers = FileNumbers::Kept;
    FileNumbers m_targetNumbers = FileNumbers::Kept;
    unsigned m_keptFolders = 0;
};

}  // namespace plitvane
