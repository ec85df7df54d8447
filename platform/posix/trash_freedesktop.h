#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "core/result.h"
#include "core/trashed_file.h"
#include "platform/posix/posix_calls.h"

namespace plitvane {

/// The user's trash as freedesktop.org describes it: the home trash for files on its mount,
/// else the trash at the top of the file's mount ($topdir/.Trash/$uid where an administrator
/// made $topdir/.Trash, else $topdir/.Trash-$uid). A file goes in by a rename, which takes
/// exactly the file that stands at its name, so it must be on the trash's own mount.
class FreedesktopTrash {
  public:
    /// `homeTrash` is $XDG_DATA_HOME/Trash; empty where there is no home. Every system call
    /// goes through `calls`, which must outlive this object.
    FreedesktopTrash(PosixCalls& calls, std::string homeTrash);

    /// The home trash that the environment names.
    static std::string homeTrashFromEnvironment();

    /// Makes ready a place for the file `name` of the open folder `folder` (at absolute
    /// `folderPath`): picks the trash of the folder's mount and writes the note that tells where
    /// the file came from (flushed, with its folder). Each place is told to `beforeClaiming`
    /// (where given) before its note is made. Gives where the file will go and what stands at
    /// `name` now. Fails when no trash there can be used.
    Result<TrashedFile> reserve(
        int folder, const std::string& folderPath, const std::string& name,
        const std::function<std::error_code(const TrashedFile&)>& beforeClaiming = {}) const;

    /// Moves whatever stands at `name` in `folder` into the place that `reserve` made, never
    /// replacing, and flushes the trash's folder; `kept.identity` becomes the file that went.
    std::error_code moveIn(int folder, const std::string& name, TrashedFile& kept) const;

    /// Takes back a place whose file is not in the trash: its note goes.
    void drop(const TrashedFile& kept) const;

    /// Puts a kept file back under `name` in the open folder `folder`, never replacing, if it
    /// is still the file that went in (where its identity is known, told apart as `numbers`
    /// says; FileError::NotTheSameFile otherwise, no_such_file_or_directory when it is gone),
    /// and removes its note.
    std::error_code restore(const TrashedFile& kept, int folder, const std::string& name,
                            FileNumbers numbers) const;

  private:
    std::error_code chooseTrash(int folder, const std::string& folderPath, std::string& trash,
                                std::string& topdir) const;
    std::optional<std::uint64_t> mountOfPath(std::string path) const;
    std::optional<std::string> mountTopOf(std::uint64_t mount, std::string path) const;
    std::error_code ownFolder(const std::string& path) const;

    PosixCalls& m_calls;
    std::string m_homeTrash;
};

}  // namespace plitvane
