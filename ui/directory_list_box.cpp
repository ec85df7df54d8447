#include "ui/directory_list_box.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/folder_files.h"
#include "names/name_text.h"
#include "platform/folder_paths.h"
#include "platform/system.h"
#include "ui/error_box.h"
#include "ui/glyphs.h"

namespace plitvane::ui {

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kGlyphLeftRole = Qt::UserRole + 2;  // where the glyph stands in the row

constexpr int kItemHeight = 16;
constexpr int kGlyphWidth = 16;
constexpr int kTextGap = 4;

// Draws a row as its glyph at the row's indent, then its text 4 pixels after the glyph.
class FolderRowDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const auto kind = static_cast<DirectoryListBox::Role>(index.data(kKindRole).toInt());
        const FolderGlyph glyph = kind == DirectoryListBox::Role::Subfolder ? FolderGlyph::Closed
                                  : kind == DirectoryListBox::Role::CurrentFolder
                                      ? FolderGlyph::Current
                                      : FolderGlyph::Open;
        const QPixmap pixmap = folderGlyph(glyph);
        const int left = option.rect.left() + index.data(kGlyphLeftRole).toInt();
        painter->drawPixmap(left, option.rect.top() + (option.rect.height() - pixmap.height()) / 2,
                            pixmap);
        QStyleOptionViewItem text = option;
        initStyleOption(&text, index);
        text.rect.setLeft(left + kGlyphWidth + kTextGap);
        text.decorationSize = QSize();
        QStyledItemDelegate::paint(painter, text, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
    }
};

}  // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent, const NameCollation& collation)
    : FocusFramed<QListWidget>(parent), m_collation(collation) {
    setUniformItemSizes(true);
    setItemDelegate(new FolderRowDelegate(this));
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { openRow(row(item)); });
}

std::error_code DirectoryListBox::setFolder(const std::string& folder) {
    const std::string normal = normalFolderPath(folder, m_style);
    if (normal == m_current) {
        return {};
    }
    Result<FolderFiles> files = readAndFill(normal);
    if (!files) {
        return files.error();
    }
    emit folderChanged(m_current, *files);
    return {};
}

std::error_code DirectoryListBox::setNearestFolder(const std::string& folder) {
    std::string tried = normalFolderPath(folder, m_style);
    std::error_code first;
    for (;;) {
        Result<FolderFiles> files = readAndFill(tried);
        if (files) {
            emit folderChanged(m_current, *files);
            return first;
        }
        first = first ? first : files.error();
        const std::string parent = parentFolderPath(tried, m_style);
        if (parent == tried) {
            return first;  // not even the root: the tree keeps what it showed
        }
        tried = parent;
    }
}

Result<FolderFiles> DirectoryListBox::rebuild() {
    return readAndFill(m_current);
}

// One reading of the folder serves the tree (its sub-folders) and the file list (its files, and
// the other entries for the preview's plan).
Result<FolderFiles> DirectoryListBox::readAndFill(const std::string& folder) {
    ++m_readCount;
    std::optional<KeysWhileReading> fileKeys;
    if (m_fileKeysWanted && m_fileKeysWanted()) {
        fileKeys.emplace(m_collation);
    }
    Result<FolderContents> contents = readFolderContents(folder, fileKeys ? &*fileKeys : nullptr);
    if (!contents) {
        return contents.error();
    }
    fill(folder, std::move(contents->subfolders));
    return FolderFiles{.files = std::move(contents->files),
                       .others = std::move(contents->others),
                       .keys = fileKeys ? std::optional(fileKeys->finish()) : std::nullopt};
}

void DirectoryListBox::fill(const std::string& folder, std::vector<std::string> subfolders) {
    m_collation.sort(subfolders);
    m_current = folder;
    clear();
    // Path entries step right by 4 pixels each; sub-folders by the number of separators in the
    // current folder's path, the root's own counting as one.
    const std::vector<std::string> path = foldersFromRoot(folder, m_style);
    for (std::size_t i = 0; i < path.size(); ++i) {
        const bool current = i + 1 == path.size();
        addRow(lastPathPart(path[i], m_style), path[i],
               current ? Role::CurrentFolder : Role::PathFolder, 2 + 4 * static_cast<int>(i));
    }
    const int indent = 6 + 4 * std::max(1, pathDepth(folder, m_style));
    for (const std::string& name : subfolders) {
        addRow(name, childPath(folder, name, m_style), Role::Subfolder, indent);
    }
    setCurrentRow(static_cast<int>(path.size()) - 1);
}

void DirectoryListBox::addRow(const std::string& name, const std::string& path, Role role,
                              int glyphLeft) {
    auto* item = new QListWidgetItem(QString::fromStdString(nameToDisplayUtf8(name)), this);
    item->setData(kPathRole, QByteArray::fromStdString(path));
    item->setData(kKindRole, static_cast<int>(role));
    item->setData(kGlyphLeftRole, glyphLeft);
    // The open folder, whose files are listed, stands out from a row merely selected: a single
    // click selects, only a double click opens.
    if (role == Role::CurrentFolder) {
        QFont bold = font();
        bold.setBold(true);
        item->setFont(bold);
    }
}

DirectoryListBox::Role DirectoryListBox::roleAt(int row) const {
    const QListWidgetItem* entry = item(row);
    return static_cast<Role>(entry != nullptr ? entry->data(kKindRole).toInt() : 0);
}

int DirectoryListBox::glyphLeftAt(int row) const {
    const QListWidgetItem* entry = item(row);
    return entry != nullptr ? entry->data(kGlyphLeftRole).toInt() : 0;
}

std::string DirectoryListBox::pathAt(int row) const {
    const QListWidgetItem* entry = item(row);
    return entry != nullptr ? entry->data(kPathRole).toByteArray().toStdString() : std::string();
}

// A handler's work: a folder that cannot be entered is told in the error box.
void DirectoryListBox::openRow(int row) {
    const std::string path = pathAt(row);
    if (!path.empty()) {
        showFolderError(this, path, setFolder(path));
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
