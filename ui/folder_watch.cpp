#include "ui/folder_watch.h"

#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <algorithm>

#include "platform/folder_paths.h"
#include "platform/path_text.h"
#include "platform/system.h"

namespace plitvane::ui {

namespace {

bool contains(const std::vector<std::string>& paths, const std::string& path) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

QString pathText(const std::string& path) {
    return QString::fromStdU16String(utf16FromPath(path));
}

// The folders as the toolkit's watcher names them; a name that does not come back to its own
// bytes would watch another folder, and is left out.
QStringList watchable(const std::vector<WatchedFolder>& folders) {
    QStringList wanted;
    for (const WatchedFolder& folder : folders) {
        const QString path = pathText(folder.path);
        if (pathFromUtf16(path.toStdU16String()) == folder.path) {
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

void gather(QTimer& timer, FolderWatch& watch, void (FolderWatch::*signal)()) {
    timer.setSingleShot(true);
    timer.setInterval(FolderWatch::kGatheringMs);
    QObject::connect(&timer, &QTimer::timeout, &watch, signal);
}

}  // namespace

FolderWatch::FolderWatch(QObject* parent) : QObject(parent), m_changes(makeFolderChanges()) {
    gather(m_gathering, *this, &FolderWatch::changed);
    gather(m_parentsGathering, *this, &FolderWatch::parentsChanged);
    if (m_changes != nullptr) {
        m_ready = new QSocketNotifier(static_cast<qintptr>(m_changes->waitHandle()),
                                      QSocketNotifier::Read, this);
        connect(m_ready, &QSocketNotifier::activated, this, [this] {
            for (const std::string& path : m_changes->takeChanged()) {
                onFolderChanged(path);
            }
        });
    } else {
        m_watcher = new QFileSystemWatcher(this);
        connect(
            m_watcher, &QFileSystemWatcher::directoryChanged, this,
            [this](const QString& path) { onFolderChanged(pathFromUtf16(path.toStdU16String())); });
    }
}

// The notifier goes before the descriptor that it waits on is closed.
FolderWatch::~FolderWatch() {
    delete m_ready;
}

void FolderWatch::watch(const std::vector<std::string>& folders, FolderChange firstChanges) {
    m_folders.clear();
    m_parents.clear();
    for (const std::string& folder : folders) {
        if (!folder.empty() && !contains(m_folders, folder)) {
            m_folders.push_back(folder);
        }
    }
    for (const std::string& folder : m_folders) {
        std::string parent = parentFolderPath(folder, systemPathStyle());
        if (parent != folder && !contains(m_parents, parent)) {
            m_parents.push_back(std::move(parent));
        }
    }
    std::vector<WatchedFolder> wanted;
    for (const std::string& folder : m_folders) {
        wanted.push_back({folder, wanted.empty() ? firstChanges : FolderChange::Names});
    }
    for (const std::string& parent : m_parents) {
        if (!contains(m_folders, parent)) {
            wanted.push_back({parent, FolderChange::Names});
        }
    }
    if (m_changes != nullptr) {
        m_changes->watch(wanted);
    } else {
        watchOnly(*m_watcher, watchable(wanted));
    }
}

QStringList FolderWatch::watched() const {
    QStringList folders;
    for (const std::string& folder : m_folders) {
        folders.push_back(pathText(folder));
    }
    return folders;
}

// A folder may be both shown and the parent of another shown one: then it counts as both.
void FolderWatch::onFolderChanged(const std::string& path) {
    if (contains(m_folders, path)) {
        m_gathering.start();
    }
    if (contains(m_parents, path)) {
        m_parentsGathering.start();
    }
}

}  // namespace plitvane::ui
