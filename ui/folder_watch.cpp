#include "ui/folder_watch.h"

#include "platform/folder_paths.h"
#include "platform/path_text.h"

namespace plitvane::ui {

namespace {

// The folders as the watcher names them; a name that does not come back to its own bytes
// would watch another folder, and is left out.
QStringList watchable(const std::vector<std::string>& folders) {
    QStringList wanted;
    for (const std::string& folder : folders) {
        const QString path = QString::fromStdU16String(utf16FromPath(folder));
        if (!folder.empty() && pathFromUtf16(path.toStdU16String()) == folder &&
            !wanted.contains(path)) {
            wanted.push_back(path);
        }
    }
    return wanted;
}

// Has `watcher` watch `wanted` and nothing else.
void watchOnly(QFileSystemWatcher& watcher, const QStringList& wanted) {
    QStringList gone;
    for (const QString& path : watcher.directories()) {
        if (!wanted.contains(path)) {
            gone.push_back(path);
        }
    }
    if (!gone.isEmpty()) {
        watcher.removePaths(gone);
    }
    QStringList added;
    for (const QString& path : wanted) {
        if (!watcher.directories().contains(path)) {
            added.push_back(path);
        }
    }
    if (!added.isEmpty()) {
        watcher.addPaths(added);
    }
}

void gather(QTimer& timer, FolderWatch& watch, void (FolderWatch::*signal)()) {
    timer.setSingleShot(true);
    timer.setInterval(FolderWatch::kGatheringMs);
    QObject::connect(&timer, &QTimer::timeout, &watch, signal);
}

}  // namespace

FolderWatch::FolderWatch(QObject* parent) : QObject(parent) {
    gather(m_gathering, *this, &FolderWatch::changed);
    gather(m_parentsGathering, *this, &FolderWatch::parentsChanged);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this,
            &FolderWatch::onDirectoryChanged);
}

// A folder may be both shown and the parent of another shown one: then it counts as both.
void FolderWatch::onDirectoryChanged(const QString& path) {
    if (m_folders.contains(path)) {
        m_gathering.start();
    }
    if (m_parents.contains(path)) {
        m_parentsGathering.start();
    }
}

void FolderWatch::watch(const std::vector<std::string>& folders) {
    std::vector<std::string> parents;
    for (const std::string& folder : folders) {
        if (std::string parent = parentFolderPath(folder, systemPathStyle()); parent != folder) {
            parents.push_back(std::move(parent));
        }
    }
    m_folders = watchable(folders);
    m_parents = watchable(parents);
    QStringList wanted = m_folders;
    for (const QString& parent : m_parents) {
        if (!wanted.contains(parent)) {
            wanted.push_back(parent);
        }
    }
    watchOnly(m_watcher, wanted);
}

}  // namespace plitvane::ui
