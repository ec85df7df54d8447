#pragma once

#include <QListWidget>
#include <string>

#include "core/folder_files.h"
#include "core/plan/name_collation.h"
#include "platform/folder_paths.h"
#include "ui/focus_frame.h"

namespace plitvane::ui {

/// A folder tree as a list: the folders on the path from the root down to the current folder,
/// then the current folder's sub-folders in alphabetical order. Opening an entry (double click
/// or Enter) makes its folder the current one.
class DirectoryListBox : public FocusFramed<QListWidget> {
    Q_OBJECT

  public:
    enum class Role { PathFolder, CurrentFolder, Subfolder };

    DirectoryListBox(QWidget* parent, const NameCollation& collation);

    /// The folder path in this system's normal form (normalFolderPath).
    const std::string& currentFolder() const { return m_current; }

    /// Makes `folder` the current folder, unless it is already; where it cannot be read, says
    /// why and keeps its folder and entries.
    std::error_code setFolder(const std::string& folder);
    /// Makes `folder` the current folder or, where it cannot be read (gone, unmounted, no
    /// access, a file), the nearest folder above it that can; gives why `folder` itself could
    /// not be, nothing where it could. `folder` is read even where it is the current one.
    std::error_code setNearestFolder(const std::string& folder);
    /// Reads the current folder's sub-folders again; gives the files (and other entries) that
    /// the same reading found, for a file list of this folder.
    Result<FolderFiles> rebuild();
    /// How many times the tree has read a folder.
    int readCount() const { return m_readCount; }
    /// Has the sort keys of the files made while a folder is read, whenever `wanted` says so
    /// (FolderFiles::keys), for the file list that takes them.
    void makeFileKeysWhen(std::function<bool()> wanted) { m_fileKeysWanted = std::move(wanted); }
    /// The folder that opening the entry at `row` goes to.
    std::string pathAt(int row) const;
    Role roleAt(int row) const;
    /// How far from the row's left edge the entry's glyph stands.
    int glyphLeftAt(int row) const;

  signals:
    /// The current folder changed. `files` are the files that the tree's reading found there:
    /// a file list of this folder may take them instead of reading the folder again.
    void folderChanged(const std::string& folder, FolderFiles& files);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void openRow(int row);
    Result<FolderFiles> readAndFill(const std::string& folder);
    void fill(const std::string& folder, std::vector<std::string> subfolders);
    void addRow(const std::string& name, const std::string& path, Role role, int glyphLeft);

    const NameCollation& m_collation;
    std::function<bool()> m_fileKeysWanted;
    const PathStyle m_style = systemPathStyle();
    std::string m_current;
    int m_readCount = 0;
};

}  // namespace plitvane::ui
