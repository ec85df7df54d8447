#pragma once

#include <string>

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

    /// Opens the run's source and target folders (they may be the same).
    virtual int openFolders(const std::string& sourceFolder, const std::string& targetFolder) = 0;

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
