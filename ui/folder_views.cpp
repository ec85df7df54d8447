#include "ui/folder_views.h"

#include <QWidget>

#include "platform/folder_paths.h"
#include "platform/system.h"
#include "ui/directory_list_box.h"
#include "ui/drive_combo_box.h"
#include "ui/error_box.h"
#include "ui/file_list_box.h"
#include "ui/folder_error_text.h"
#include "ui/folder_watch.h"

namespace plitvane::ui {

FolderViews::FolderViews(QWidget& window, Controls controls,
                         std::function<void(const std::string&)> tell)
    : QObject(&window),
      m_window(window),
      m_controls(controls),
      m_tell(std::move(tell)),
      m_watch(new FolderWatch(this)),
      m_volumes(mountedVolumes()) {
    linkDriveAndTree(controls.sourceDrives, controls.sourceTree);
    linkDriveAndTree(controls.whereDrives, controls.whereTree);
    FileListBox* files = &controls.fileList;
    // The tree's reading of the list's folder makes the files' sort keys, unless a run made
    // those of their new names.
    controls.sourceTree.makeFileKeysWhen([files] { return !files->keysAheadExpected(); });
    connect(&controls.sourceTree, &DirectoryListBox::folderChanged, files,
            [files](const std::string& folder, FolderFiles& fresh) {
                showFolderError(files, folder, files->setFolder(folder, &fresh));
            });
    controls.sourceDrives.setVolumes(m_volumes);
    connect(m_watch, &FolderWatch::changed, this, &FolderViews::changedOnDisk);
    connect(m_watch, &FolderWatch::parentsChanged, this, &FolderViews::onParentsChanged);
}

// A change beside a shown folder matters only where the folder itself went: the folder is not
// read again for every file that another program writes next to it.
void FolderViews::onParentsChanged() {
    if (folderGone(true)) {
        emit changedOnDisk();
    }
}

// Entries are tested in the order watchShown stored them, so when both folders are gone the source
// is the one told.
std::optional<FolderViews::GoneFolder> FolderViews::folderGone(bool withDestination) const {
    for (const Watched& watched : m_watched) {
        if (watched.destination && !withDestination) {
            continue;
        }
        const Result<FileIdentity> now = folderIdentity(watched.folder);
        if (!now || !now->sameInode(watched.identity)) {
            // An identity that can be read but differs means another folder took the name; one
            // that cannot be read gives replaced = false.
            return GoneFolder{.folder = watched.folder, .replaced = static_cast<bool>(now)};
        }
    }
    return std::nullopt;
}

std::optional<std::string> FolderViews::openNearest(const std::string& path) {
    DirectoryListBox& tree = m_controls.sourceTree;
    const std::error_code error = tree.setNearestFolder(path);
    const std::string& opened = tree.currentFolder();
    // For "/a/b.txt" the tree opens "/a" with not_a_directory: the user gets the file's own
    // folder, and no message is due. An error with any other folder opened does produce one.
    const bool fileGiven =
        error == std::errc::not_a_directory && opened == parentFolderPath(path, systemPathStyle());
    // With no folder opened at all there is none to name in the message.
    if (!error || fileGiven || opened.empty()) {
        return std::nullopt;
    }
    return folderReplacedText(path, error, opened);
}

void FolderViews::showDestination(const std::string& folder) {
    // An empty current folder marks views not yet built; later calls leave the destination where
    // the user has taken it.
    if (m_controls.whereTree.currentFolder().empty()) {
        m_controls.whereDrives.setVolumes(m_volumes);
        m_controls.whereTree.setNearestFolder(folder);
    }
}

void FolderViews::watchShown(bool withDestination) {
    std::vector<std::string> shown{m_controls.sourceTree.currentFolder()};
    if (withDestination) {
        shown.push_back(m_controls.whereTree.currentFolder());
    }
    // A list in an order by its files' dates or sizes is read again when they change.
    m_watch->watch(shown, m_controls.fileList.readsFileFacts() ? FolderChange::NamesAndFiles
                                                               : FolderChange::Names);
    m_watched.clear();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // A folder that cannot be told now is not told gone later: its reading says why.
        if (const Result<FileIdentity> identity = folderIdentity(shown[i])) {
            m_watched.push_back({shown[i], *identity, i > 0});
        }
    }
}

void FolderViews::watchNothing() {
    m_watch->watch({}, FolderChange::Names);
    m_watched.clear();
}

bool FolderViews::readAgain(bool withDestination) {
    // The name is copied before the rebuild, as moveToNearestFolder needs the old one for its
    // message after the tree has moved.
    const std::string source = m_controls.sourceTree.currentFolder();
    Result<FolderFiles> files = m_controls.sourceTree.rebuild();
    if (files) {
        showFolderError(&m_window, source, m_controls.fileList.read(&*files));
    } else {
        moveToNearestFolder(m_controls.sourceTree, source, files.error());
    }
    bool whereRead = false;
    if (withDestination) {
        const std::string where = m_controls.whereTree.currentFolder();
        const Result<FolderFiles> whereFiles = m_controls.whereTree.rebuild();
        whereRead = static_cast<bool>(whereFiles);
        if (!whereFiles) {
            moveToNearestFolder(m_controls.whereTree, where, whereFiles.error());
        }
    }
    // What is read now is what stands under the names now.
    if (!m_watched.empty()) {
        // An empty m_watched, as watchNothing leaves it, keeps watching off. Otherwise the
        // identities are taken anew, or a replaced folder just read would be reported as gone
        // again.
        watchShown(withDestination);
    }
    return whereRead;
}

void FolderViews::moveToNearestFolder(DirectoryListBox& tree, const std::string& folder,
                                      std::error_code error) {
    // The folder itself has just failed to read, so the search starts at its parent. The message
    // is built after the move because it names the folder where the tree ended up.
    tree.setNearestFolder(parentFolderPath(folder, systemPathStyle()));
    m_tell(folderReplacedText(folder, error, tree.currentFolder()));
}

// A drive selector and its tree follow each other: picking a volume takes the tree to the
// folder last visited there (the root when none was), and the selector shows the volume of
// the tree's folder.
void FolderViews::linkDriveAndTree(DriveComboBox& selector, DirectoryListBox& tree) {
    connect(&tree, &DirectoryListBox::folderChanged, &selector,
            [this, &selector](const std::string& folder, FolderFiles&) {
                if (const Volume* volume = volumeOf(m_volumes, folder)) {
                    // Each move overwrites the volume's entry: after visits to /mnt/x/a and then
                    // /mnt/x/b, picking /mnt/x leads to b.
                    m_lastVisited[volume->mountPath] = folder;
                }
                selector.showVolumeOf(folder);
            });
    connect(&selector, &DriveComboBox::volumePicked, &tree,
            [this, &selector, &tree](const std::string& mountPath) {
                const auto visited = m_lastVisited.find(mountPath);
                const std::string folder =
                    visited != m_lastVisited.end() ? visited->second : mountPath;
                if (const std::error_code error = tree.setFolder(folder)) {
                    // The selector already shows the picked volume, so after a failure it is set
                    // back to the volume of the folder the tree is really at.
                    selector.showVolumeOf(tree.currentFolder());
                    showFolderError(&m_window, folder, error);
                }
            });
}

}  // namespace plitvane::ui
