#include "ui/file_list_box.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QStyledItemDelegate>

#include "batch/folder_files.h"
#include "batch/folder_listing.h"
#include "names/name_text.h"
#include "ui/focus_frame.h"
#include "ui/view_error.h"

namespace plitvane::ui {

namespace {

// Rows 16 pixels high, each name 2 pixels from the row's left edge.
class FileRowDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (option.state & QStyle::State_Selected) {
            painter->fillRect(option.rect, option.palette.highlight());
        }
        painter->setPen(option.palette.color(
            option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
        painter->drawText(option.rect.adjusted(kTextLeft, 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
    }

  private:
    static constexpr int kItemHeight = 16;
    static constexpr int kTextLeft = 2;
};

}  // namespace

void FileNamesModel::setNames(std::vector<std::string> names) {
    beginResetModel();
    m_names = std::move(names);
    endResetModel();
}

int FileNamesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_names.size());
}

QVariant FileNamesModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) {
        return {};
    }
    return QString::fromStdString(
        nameToDisplayUtf8(m_names[static_cast<std::size_t>(index.row())]));
}

FileListBox::FileListBox(QWidget* parent, const NameCollation& collation)
    : QListView(parent), m_collation(collation), m_model(this) {
    setModel(&m_model);
    setUniformItemSizes(true);
    setItemDelegate(new FileRowDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void FileListBox::setFolder(const std::string& folder, std::vector<std::string>* freshFiles) {
    if (folder == m_folder) {
        return;
    }
    const std::string previous = m_folder;
    m_folder = folder;
    try {
        read(freshFiles);
    } catch (const ViewError&) {
        m_folder = previous;
        throw;
    }
}

void FileListBox::setMask(const std::string& mask) {
    if (mask == m_mask) {
        return;
    }
    m_mask = mask;
    read();
}

void FileListBox::read(std::vector<std::string>* freshFiles) {
    FolderContents contents;
    if (freshFiles != nullptr) {
        contents.files = std::move(*freshFiles);
    } else {
        ++m_readCount;
        if (const int error = readFolderContents(m_folder, contents)) {
            throw ViewError(folderErrorText(error));
        }
    }
    std::vector<std::string> names = ListFiles(std::move(contents.files), m_mask, m_collation);
    // A long list shows the busy pointer while it fills.
    const bool busy = names.size() > 100;
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    m_model.setNames(std::move(names));
    clearSelection();
    scrollToTop();  // a new list is read from its start
    if (busy) {
        QApplication::restoreOverrideCursor();
    }
    emit changed();
}

void FileListBox::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    paintFocusFrame(this);
}

// The frame comes and goes with the focus: the whole viewport is painted again.
void FileListBox::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    viewport()->update();
}

void FileListBox::focusOutEvent(QFocusEvent* event) {
    QListView::focusOutEvent(event);
    viewport()->update();
}

}  // namespace plitvane::ui
