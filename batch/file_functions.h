#pragma once

#include <string>

#include "batch/target_folder.h"

namespace plitvane {

/// How a file reaches its new name.
enum class Transfer { Move, Copy };

/// What the exists test finds at a target.
enum class TargetKind {
    Absent,      // nothing: the name is free
    File,        // an entry that is no folder: a file, a link to one, or a dangling link
    Folder,      // a folder, or a link to one
    ListedFile,  // the listed file itself, under this name or one that differs in case only
    Unknown,     // the look failed; `error` says why
};

struct TargetState {
    TargetKind kind = TargetKind::Absent;
    int error = 0;
};

/// The file functions of a run: every call names files inside the source and target folders
/// that `openFolders` opened. Errors are errno values, 0 for success. No call replaces a file
/// except `replace`, and every call leaves each file either as it was or as it was asked to
/// become.
class FileFunctions {
  public:
    virtual ~FileFunctions() = default;

    /// Opens the run's source and target folders (they may be the same). On failure,
    /// `targetFailed` tells which of the two could not be opened.
    virtual int openFolders(const std::string& sourceFolder, const std::string& targetFolder,
                            bool& targetFailed) = 0;
    int openFolders(const std::string& sourceFolder, const std::string& targetFolder) {
        bool targetFailed = false;
        return openFolders(sourceFolder, targetFolder, targetFailed);
    }

    /// Reads the target folder that `openFolders` opened, every entry hidden ones included, for
    /// the plan: how its file system compares names, its longest name, whether it is the
    /// source folder.
    virtual int readTargetFolder(TargetFolder& folder) = 0;

    /// The traits of the target folder that `openFolders` opened, without reading it.
    virtual TargetTraits targetTraits() = 0;

    /// Moves the listed file aside to a free hidden temporary name in the same folder, never
    /// replacing, and gives that name; `transfer` from there later (for a run whose target is
    /// its source folder).
    virtual int park(const std::string& listed, std::string& temporaryName) = 0;

    /// The exists test: what stands at `newName` in the target folder.
    virtual TargetState examineTarget(const std::string& listed, const std::string& newName) = 0;

    /// Moves or copies the listed file to `newName` in the target folder. Never replaces
    /// anything: EEXIST when something stands there, so that this call is the exists test on
    /// the common path. Across file systems a move copies, flushes, then removes the source.
    virtual int transfer(Transfer how, const std::string& listed, const std::string& newName) = 0;

    /// Moves or copies the listed file to `newName` in place of the file there, in one step:
    /// on any failure the old target is still there, unchanged.
    virtual int replace(Transfer how, const std::string& listed, const std::string& newName) = 0;
};

}  // namespace plitvane
