#pragma once

#include <QListWidget>
#include <string>

#include "batch/name_collation.h"

namespace plitvane::ui {

/// A folder tree as a list: the folders on the path from the root down to the current folder,
/// then the current folder's sub-folders in alphabetical order. Opening an entry (double click
/// or Enter) makes its folder the current one.
class DirectoryListBox : public QListWidget {
    Q_OBJECT

  public:
    enum class Role { PathFolder, CurrentFolder, Subfolder };

    DirectoryListBox(QWidget* parent, const NameCollation& collation);

    /// An absolute path without a closing "/", the root being "/".
    const std::string& currentFolder() const { return m_current; }

    /// Makes `folder` the current folder, unless it is already; throws ViewError when it cannot
    /// be read, and then keeps its folder and entries.
    void setFolder(const std::string& folder);
    /// Reads the current folder's sub-folders again.
    void rebuild();
    /// The folder that opening the entry at `row` goes to.
    std::string pathAt(int row) const;

  signals:
    /// The current folder changed.
    void folderChanged(const std::string& folder);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void openRow(int row);
    void fill(const std::string& folder, const std::vector<std::string>& subfolders);

    const NameCollation& m_collation;
    std::string m_current;
};

/// The folder path in the form a tree keeps: absolute, no closing "/", the root "/".
std::string normalFolderPath(const std::string& path);

}  // namespace plitvane::ui
