/*
 * Keeps two watchers, one on the shown folders and one on their parents, each with its own timer
 * and signal. A call to watch() brings both watchers to the new set by difference, leaving paths
 * that stay in it untouched. A change starts the watcher's timer, and the signal goes out when the
 * timer runs out.
 */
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
        // The round trip catches names that the conversion alters. Duplicates are dropped too, as
        // when both views show one folder.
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
        // The watcher itself is asked what it holds, since Qt drops a directory removed from the
        // disk; one that is back under its name is thus added again.
        if (!watcher.directories().contains(path)) {
            added.push_back(path);
        }
    }
    if (!added.isEmpty()) {
        watcher.addPaths(added);
    }
}

void gather(QFileSystemWatcher& watcher, QTimer& timer, FolderWatch& watch,
            void (FolderWatch::*signal)()) {
    timer.setSingleShot(true);
    timer.setInterval(FolderWatch::kGatheringMs);
    // start() on a running timer begins the interval anew: changes at 0, 100 and 150 ms give one
    // signal at 350 ms, and steady changes put it off until a pause.
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &timer,
                     qOverload<>(&QTimer::start));
    QObject::connect(&timer, &QTimer::timeout, &watch, signal);
}

}  // namespace

FolderWatch::FolderWatch(QObject* parent) : QObject(parent) {
    gather(m_watcher, m_gathering, *this, &FolderWatch::changed);
    gather(m_parents, m_parentsGathering, *this, &FolderWatch::parentsChanged);
}

void FolderWatch::watch(const std::vector<std::string>& folders) {
    std::vector<std::string> parents;
    for (const std::string& folder : folders) {
        // A folder that is its own parent, such as a root, has nothing above it to watch.
        if (std::string parent = parentFolderPath(folder, systemPathStyle()); parent != folder) {
            parents.push_back(std::move(parent));
        }
    }
    watchOnly(m_watcher, watchable(folders));
    watchOnly(m_parents, watchable(parents));
}

}  // namespace plitvane::ui
