#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/file_functions.h"

namespace plitvane {

/// A copy that a system's `writeCopy` wrote where no name shows it yet: it goes with this object
/// unless it took a name.
class UnnamedCopy {
  public:
    virtual ~UnnamedCopy() = default;

    FileIdentity source;  // the listed file as it was read
    FileIdentity made;    // the copy, complete
};

/// A file of one of the open folders, open to be read from its start.
class FileReader {
  public:
    virtual ~FileReader() = default;

    /// Reads up to `length` bytes on from where the last read ended; 0 at the end.
    virtual Result<std::size_t> read(char* bytes, std::size_t length) = 0;

    bool regular = false;  // a regular file: no folder, device or pipe
    std::uint64_t size = 0;
};

/// What a copy is written for.
enum class CopyFor {
    NewName,   // a copy under a free name
    Move,      // a move across file systems: a symbolic link goes as a link
    Replace,   // a copy put over a file: flushed before it is named
    MoveOver,  // a move across file systems over a file: flushed, and no link
};

enum class Naming { WithoutReplacing, Replacing };

/// How a file is known to be still the one that a step looked at.
enum class Sameness {
    WholeIdentity,  // the same file, its size and modification time unchanged
    Inode,          // the same file, whatever was written to it
};

/// The file functions' sequences, once for every system: how a move, a copy and a replace take
/// their new names so that every file stands in its old state or its new one at each moment,
/// and how the sources of moves that copied go. A system gives the primitives below and the
/// calls of FileFunctions that are its own; its destructor and `openFolders` settle the moves
/// that wait.
class FileLayer : public FileFunctions {
  public:
    using FileFunctions::replace;
    using FileFunctions::transfer;
    int removeStaleTemporaries(const std::vector<std::string>& names) override;
    Transferred transfer(Transfer how, const std::string& listed, const std::string& newName,
                         const BeforeNaming& beforeNaming) override;
    Transferred replace(Transfer how, const std::string& listed, const std::string& newName,
                        const TrashedFile* kept, const BeforeNaming& beforeNaming) override;
    bool settleDue() const override;
    std::vector<UnsettledMove> settleMoves(
        const std::function<std::error_code()>& securing) override;
    std::error_code sameContent(const std::string& inSource, const std::string& inTarget) override;

  protected:
    /// Renames the listed file to `newName` in the target; cross_device_link where only a copy
    /// can take it there.
    virtual std::error_code rename(const std::string& listed, const std::string& newName,
                                   Naming naming) = 0;
    /// Whether a rename joins the two open folders.
    virtual bool renamesJoinFolders() const = 0;
    /// The listed file's content and metadata into a new file of the target that no name shows;
    /// FileError::ChangedWhileCopied where the source changed meanwhile.
    virtual Result<std::unique_ptr<UnnamedCopy>> writeCopy(const std::string& listed,
                                                           CopyFor use) = 0;
    /// Gives the copy `newName` in the target; `copy.made` is then the copy as it stands there.
    virtual std::error_code nameCopy(UnnamedCopy& copy, const std::string& newName,
                                     Naming naming) = 0;
    /// Moves exactly the file at `newName` in the target into the place that `went` names
    /// (one that reserveTrash made); `went` then tells which file went, and where.
    virtual std::error_code keepAside(const std::string& newName, TrashedFile& went) = 0;
    /// Puts the file that keepAside took back at `newName`, where that is still free.
    virtual void putBack(const TrashedFile& went, const std::string& newName) = 0;
    /// A second, temporary name in the target for the file at `newName`; empty where nothing
    /// stands there or the file system has no second names.
    virtual Result<std::string> keepSecondName(const std::string& newName) = 0;
    /// Gives `newName` back to the file under the second name, replacing what stands there.
    virtual void restoreSecondName(const std::string& secondName, const std::string& newName) = 0;
    /// Puts the target folder's entries on stable storage.
    virtual std::error_code flushTargetEntries() = 0;
    /// Puts everything written on the target's file system on stable storage.
    virtual std::error_code flushTargetFileSystem() = 0;
    /// Removes `name` from a folder while it holds `expected`: FileError::NotTheSameFile where
    /// another file stands there, no_such_file_or_directory where nothing does.
    virtual std::error_code removeIfStill(FolderSide side, const std::string& name,
                                          const FileIdentity& expected, Sameness sameness) = 0;
    /// Opens `name` in a folder to read it, never following a link and never waiting (a pipe).
    virtual Result<std::unique_ptr<FileReader>> openToRead(FolderSide side,
                                                           const std::string& name) = 0;
    /// Whether the process `pid` (never this one) is gone.
    virtual bool processGone(std::uint64_t pid) = 0;
    /// Removes a temporary name of the target; whether it went.
    virtual bool removeTemporary(const std::string& name) = 0;

  private:
    Transferred moveAcross(const std::string& listed, const std::string& newName,
                           const BeforeNaming& beforeNaming);
    Transferred copyToNewName(const std::string& listed, const std::string& newName,
                              const BeforeNaming& beforeNaming);
    Transferred replaceKeepingOld(Transfer how, const std::string& listed,
                                  const std::string& newName, const TrashedFile& kept,
                                  const BeforeNaming& beforeNaming);
    Transferred replaceForGood(Transfer how, const std::string& listed, const std::string& newName,
                               const BeforeNaming& beforeNaming);
    Transferred replaceByCopy(Transfer how, const std::string& listed, const std::string& newName,
                              const BeforeNaming& beforeNaming);
    std::error_code nameNewFile(UnnamedCopy& copy, const std::string& newName, Naming naming,
                                const BeforeNaming& beforeNaming);
    std::error_code removeSource(const std::string& listed, const FileIdentity& source);

    std::vector<UnsettledMove> m_unsettled;  // moves whose sources wait for the next settling
    std::uint64_t m_unsettledBytes = 0;
};

}  // namespace plitvane
