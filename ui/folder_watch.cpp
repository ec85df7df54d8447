#include "ui/folder_watch.h"

#include "platform/path_text.h"

namespace plitvane::ui {

FolderWatch::FolderWatch(QObject* parent) : QObject(parent) {
    m_gathering.setSingleShot(true);
    m_gathering.setInterval(kGatheringMs);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_gathering,
            qOverload<>(&QTimer::start));
    connect(&m_gathering, &QTimer::timeout, this, &FolderWatch::changed);
}

void FolderWatch::watch(const std::vector<std::string>& folders) {
    QStringList wanted;
    for (const std::string& folder : folders) {
        const QString path = QString::fromStdU16String(utf16FromPath(folder));
        // A name that does not come back to its own bytes would watch another folder.
        if (!folder.empty() && pathFromUtf16(path.toStdU16String()) == folder &&
            !wanted.contains(path)) {
            wanted.push_back(path);
        }
    }
    QStringList gone;
    for (const QString& path : m_watcher.directories()) {
        if (!wanted.contains(path)) {
            gone.push_back(path);
        }
    }
    if (!gone.isEmpty()) {
        m_watcher.removePaths(gone);
    }
    QStringList added;
    for (const QString& path : wanted) {
        if (!m_watcher.directories().contains(path)) {
            added.push_back(path);
        }
    }
    if (!added.isEmpty()) {
        m_watcher.addPaths(added);
    }
}

}  // namespace plitvane::ui
