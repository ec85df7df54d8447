#pragma once

#include <string>

#include "batch/trashed_file.h"

namespace plitvane {

/// The user's trash as freedesktop.org describes it: the home trash for files on its file
/// system, else the trash at the top of the file's volume ($topdir/.Trash/$uid where an
/// administrator made $topdir/.Trash, else $topdir/.Trash-$uid).
class FreedesktopTrash {
  public:
    /// `homeTrash` is $XDG_DATA_HOME/Trash; empty where there is no home.
    explicit FreedesktopTrash(std::string homeTrash);

    /// The home trash that the environment names.
    static std::string homeTrashFromEnvironment();

    /// Gives the file `name` in the open folder `folder` (at absolute `folderPath`) a second
    /// name in the trash of its own file system (a hard link, so that the file keeps its place
    /// meanwhile), with its info file. Fails (errno) when no trash there can be used.
    int keep(int folder, const std::string& folderPath, const std::string& name,
             TrashedFile& kept) const;

    /// Takes the second name and the info file back.
    static void drop(const TrashedFile& kept);

    /// Puts a kept file back under `name` in the open folder `folder`, never replacing, and
    /// removes its info file.
    static int restore(const TrashedFile& kept, int folder, const std::string& name);

  private:
    int chooseTrash(const std::string& folderPath, dev_t device, std::string& trash,
                    std::string& topdir) const;

    std::string m_homeTrash;
};

}  // namespace plitvane
