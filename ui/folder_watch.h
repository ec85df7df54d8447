#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "platform/folder_changes.h"

class QFileSystemWatcher;
class QSocketNotifier;

namespace plitvane::ui {

/// Watches the folders that the views show and tells of changes made there by anyone, gathered
/// over a short while: a program writing a thousand files causes one reading, not a thousand.
/// Their parents are watched too, for a folder itself renamed, moved or removed, which the
/// folder's own watch may not tell. The system's own watch is taken where it has one (Linux):
/// it watches names alone unless asked for the entries' changes too, which cost the kernel a
/// mark on every entry. Elsewhere the toolkit's watcher watches, and a folder whose name the
/// desktop's encoding cannot carry is not watched (F5 reads it).
class FolderWatch : public QObject {
    Q_OBJECT

  public:
    static constexpr int kGatheringMs = 200;

    explicit FolderWatch(QObject* parent);
    ~FolderWatch() override;

    /// Watches these folders (the first for `firstChanges`, the others for their names) and
    /// their parents, and no others.
    void watch(const std::vector<std::string>& folders, FolderChange firstChanges);
    /// The folders asked to be watched (their parents aside).
    QStringList watched() const;

  signals:
    /// Something in a watched folder, or the folder itself, changed in the last moments.
    void changed();
    /// Something in the parent of a watched folder changed: the folder may have gone from its
    /// name.
    void parentsChanged();

  private:
    void onFolderChanged(const std::string& path);

    std::unique_ptr<FolderChanges> m_changes;  // the system's own watch, where it has one
    QSocketNotifier* m_ready = nullptr;        // ... readable when it has changes to tell
    QFileSystemWatcher* m_watcher = nullptr;   // else the toolkit's
    std::vector<std::string> m_folders;
    std::vector<std::string> m_parents;
    QTimer m_gathering;
    QTimer m_parentsGathering;
};

}  // namespace plitvane::ui
