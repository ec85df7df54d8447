#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <string>
#include <vector>

namespace plitvane::ui {

/// Watches the folders that the views show and tells of changes made there by anyone, gathered
/// over a short while: a program writing a thousand files causes one reading, not a thousand.
/// Their parents are watched too, for a folder itself renamed, moved or removed, which the
/// folder's own watch may not tell. A folder whose name the desktop's encoding cannot carry is
/// not watched (F5 reads it). One watcher serves both: each costs the system a queue of its own,
/// and its end a wait.
class FolderWatch : public QObject {
    Q_OBJECT

  public:
    static constexpr int kGatheringMs = 200;

    explicit FolderWatch(QObject* parent);

    /// Watches these folders, and no others.
    void watch(const std::vector<std::string>& folders);
    /// The folders watched (their parents aside).
    QStringList watched() const { return m_folders; }

  signals:
    /// Something in a watched folder, or the folder itself, changed in the last moments.
    void changed();
    /// Something in the parent of a watched folder changed: the folder may have gone from its
    /// name.
    void parentsChanged();

  private:
    void onDirectoryChanged(const QString& path);

    QFileSystemWatcher m_watcher;  // the folders and their parents
    QStringList m_folders;
    QStringList m_parents;
    QTimer m_gathering;
    QTimer m_parentsGathering;
};

}  // namespace plitvane::ui
