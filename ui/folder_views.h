#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/file_identity.h"
#include "platform/volumes.h"

class QWidget;

namespace plitvane::ui {

class DirectoryListBox;
class DriveComboBox;
class FileListBox;
class FolderWatch;

/// The window's folder views: the source tree, whose folder the file list shows, and the
/// destination tree, each with its drive selector. A selector and its tree follow each other
/// and remember the folder last visited on each volume; the folders shown are watched for
/// changes made by anyone; a view whose folder goes moves to the nearest folder above it.
class FolderViews : public QObject {
    Q_OBJECT

  public:
    struct Controls {
        DirectoryListBox& sourceTree;
        DriveComboBox& sourceDrives;
        DirectoryListBox& whereTree;
        DriveComboBox& whereDrives;
        FileListBox& fileList;
    };

    /// Tells the user what happened to a view through `tell`; errors of a folder that cannot be
    /// opened show over `window`.
    FolderViews(QWidget& window, Controls controls, std::function<void(const std::string&)> tell);

    /// The source view at `path`, or at the nearest folder above it that can be read; why it is
    /// not at `path` itself, where that needs telling (a file's own folder does not).
    std::optional<std::string> openNearest(const std::string& path);

    /// The destination views at `folder` (or the nearest folder above it), built when first
    /// shown.
    void showDestination(const std::string& folder);

    /// Watches the folders shown: the source's, and the destination's `withDestination`; none
    /// while a run goes (its end reads the views again).
    void watchShown(bool withDestination);
    void watchNothing();

    /// Reads the views again (the destination's `withDestination`); a folder gone takes its
    /// view to the nearest folder above it, and the user is told. Gives whether the destination
    /// was read.
    bool readAgain(bool withDestination);

    /// The folders watched for changes.
    const FolderWatch& watch() const { return *m_watch; }

    /// A shown folder that no longer stands under its name as it stood when watched, and
    /// whether another folder stands there now (it was put in the first one's place) or none
    /// (renamed, moved or removed).
    struct GoneFolder {
        std::string folder;
        bool replaced = false;
    };
    /// The first such folder (the source's, then the destination's `withDestination`); none
    /// when all stand.
    std::optional<GoneFolder> folderGone(bool withDestination) const;

  signals:
    /// A watched folder changed on the disk.
    void changedOnDisk();

  private:
    void linkDriveAndTree(DriveComboBox& selector, DirectoryListBox& tree);
    void onParentsChanged();
    void moveToNearestFolder(DirectoryListBox& tree, const std::string& folder,
                             std::error_code error);

    QWidget& m_window;
    Controls m_controls;
    std::function<void(const std::string&)> m_tell;
    FolderWatch* m_watch;
    std::vector<Volume> m_volumes;                     // read once, at start
    std::map<std::string, std::string> m_lastVisited;  // by mount path, in this run
    // The folders watched, each with the folder that stood under its name then.
    struct Watched {
        std::string folder;
        FileIdentity identity;
        bool destination = false;
    };
    std::vector<Watched> m_watched;
};

}  // namespace plitvane::ui
