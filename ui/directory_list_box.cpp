#include "ui/directory_list_box.h"

#include <QKeyEvent>

#include <algorithm>

#include "batch/folder_files.h"
#include "names/name_text.h"
#include "ui/view_error.h"

namespace plitvane::ui {

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;

// The folders from the root down to `folder`: "/", "/a", "/a/b".
std::vector<std::string> pathFolders(const std::string& folder) {
    std::vector<std::string> folders{"/"};
    for (std::size_t slash = folder.find('/', 1); folder != "/";
         slash = folder.find('/', slash + 1)) {
        folders.push_back(folder.substr(0, slash));
        if (slash == std::string::npos) {
            break;
        }
    }
    return folders;
}

std::string lastComponent(const std::string& folder) {
    return folder == "/" ? folder : folder.substr(folder.rfind('/') + 1);
}

std::string childPath(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

}  // namespace

std::string normalFolderPath(const std::string& path) {
    std::string normal = path;
    while (normal.size() > 1 && normal.back() == '/') {
        normal.pop_back();
    }
    return normal.empty() ? "/" : normal;
}

DirectoryListBox::DirectoryListBox(QWidget* parent, const NameCollation& collation)
    : QListWidget(parent), m_collation(collation) {
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { openRow(row(item)); });
}

void DirectoryListBox::setFolder(const std::string& folder) {
    const std::string normal = normalFolderPath(folder);
    if (normal == m_current) {
        return;
    }
    std::vector<std::string> files = readAndFill(normal);
    emit folderChanged(m_current, files);
}

std::vector<std::string> DirectoryListBox::rebuild() {
    return readAndFill(m_current);
}

// One reading of the folder serves the tree (its sub-folders) and the file list (its files).
std::vector<std::string> DirectoryListBox::readAndFill(const std::string& folder) {
    ++m_readCount;
    FolderContents contents;
    if (const int error = readFolderContents(folder, contents)) {
        throw ViewError(folderErrorText(error));
    }
    fill(folder, std::move(contents.subfolders));
    return std::move(contents.files);
}

void DirectoryListBox::fill(const std::string& folder, std::vector<std::string> subfolders) {
    m_collation.sort(subfolders);
    m_current = folder;
    clear();
    const std::vector<std::string> path = pathFolders(folder);
    for (std::size_t i = 0; i < path.size(); ++i) {
        const bool current = i + 1 == path.size();
        auto* item = new QListWidgetItem(
            QString(static_cast<int>(i), QLatin1Char(' ')) +
                QString::fromStdString(nameToDisplayUtf8(lastComponent(path[i]))),
            this);
        item->setData(kPathRole, QByteArray::fromStdString(path[i]));
        item->setData(kKindRole,
                      static_cast<int>(current ? Role::CurrentFolder : Role::PathFolder));
    }
    const QString indent(static_cast<int>(path.size()), QLatin1Char(' '));
    for (const std::string& name : subfolders) {
        auto* item =
            new QListWidgetItem(indent + QString::fromStdString(nameToDisplayUtf8(name)), this);
        item->setData(kPathRole, QByteArray::fromStdString(childPath(folder, name)));
        item->setData(kKindRole, static_cast<int>(Role::Subfolder));
    }
    setCurrentRow(static_cast<int>(path.size()) - 1);
}

std::string DirectoryListBox::pathAt(int row) const {
    const QListWidgetItem* entry = item(row);
    return entry != nullptr ? entry->data(kPathRole).toByteArray().toStdString() : std::string();
}

void DirectoryListBox::openRow(int row) {
    const std::string path = pathAt(row);
    if (!path.empty()) {
        setFolder(path);
    }
}

void DirectoryListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openRow(currentRow());
        return;
    }
    QListWidget::keyPressEvent(event);
}

}  // namespace plitvane::ui
