#include "ui/file_list_box.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

#include "core/folder_files.h"
#include "core/plan/folder_listing.h"
#include "core/plan/list_order.h"
#include "names/name_text.h"
#include "platform/system.h"
#include "ui/name_eliding.h"
#include "ui/preview_texts.h"

namespace plitvane::ui {

namespace {

constexpr int kPreviewStripHeight = 16;  // the heading over the preview, the counts under it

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
        const QVariant newName = index.data(FileNamesModel::kNewNameRole);
        if (!newName.isValid()) {
            painter->drawText(option.rect.adjusted(kTextLeft, 0, 0, 0),
                              Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
            return;
        }
        const PreviewAreas areas = previewAreas(option);
        painter->drawText(
            areas.name, Qt::AlignLeft | Qt::AlignVCenter,
            elideKeepingEnd(index.data().toString(), option.fontMetrics, areas.name.width()));
        const auto state = static_cast<PlanState>(index.data(FileNamesModel::kStateRole).toInt());
        painter->drawText(areas.sign, Qt::AlignCenter, stateSign(state));
        painter->drawText(
            areas.newName, Qt::AlignLeft | Qt::AlignVCenter,
            elideKeepingEnd(newName.toString(), option.fontMetrics, areas.newName.width()));
    }

    // A name cut short in either column is shown whole in the tooltip, above the reason for
    // its state where it has one.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        const QVariant newName = index.data(FileNamesModel::kNewNameRole);
        if (event->type() != QEvent::ToolTip || !newName.isValid()) {
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        }
        const QString name = index.data().toString();
        const PreviewAreas areas = previewAreas(option);
        const bool cut =
            option.fontMetrics.horizontalAdvance(name) > areas.name.width() ||
            option.fontMetrics.horizontalAdvance(newName.toString()) > areas.newName.width();
        if (!cut) {
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        }
        QString tip = name + QStringLiteral("\n→ ") + newName.toString();
        if (const QString reason = index.data(Qt::ToolTipRole).toString(); !reason.isEmpty()) {
            tip += QLatin1Char('\n') + reason;
        }
        QToolTip::showText(event->globalPos(), tip, view);
        return true;
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
    }

  private:
    struct PreviewAreas {
        QRect name;
        QRect sign;
        QRect newName;
    };

    // The preview: the name in the left half, the sign and the new name in the right, both
    // halves within what the list shows, whatever the row's longest name.
    static PreviewAreas previewAreas(const QStyleOptionViewItem& option) {
        QRect row = option.rect;
        if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget)) {
            row.setWidth(std::min(row.width(), view->viewport()->width()));
        }
        const int half = row.width() / 2;
        PreviewAreas areas{.name = row.adjusted(kTextLeft, 0, 0, 0), .sign = row, .newName = row};
        areas.name.setWidth(half - kTextLeft - kSignWidth);
        areas.sign.setLeft(row.left() + half - kSignWidth);
        areas.sign.setWidth(kSignWidth);
        areas.newName.setLeft(row.left() + half + kTextLeft);
        return areas;
    }

    static constexpr int kItemHeight = 16;
    static constexpr int kTextLeft = 2;
    static constexpr int kSignWidth = 14;
};

}  // namespace

void FileNamesModel::setNames(std::vector<std::string> names) {
    beginResetModel();
    m_names = std::make_shared<const std::vector<std::string>>(std::move(names));
    m_plan.reset();  // a plan is for the names it was made of
    endResetModel();
}

void FileNamesModel::setPlan(std::shared_ptr<const RunPlan> plan) {
    if (plan != nullptr && plan->files.size() != m_names->size()) {
        plan.reset();
    }
    m_plan = std::move(plan);
    if (!m_names->empty()) {
        emit dataChanged(index(0), index(static_cast<int>(m_names->size()) - 1));
    }
}

int FileNamesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_names->size());
}

QVariant FileNamesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(nameToDisplayUtf8((*m_names)[row]));
        case kNewNameRole:
            if (m_plan != nullptr) {
                return QString::fromStdString(nameToDisplayUtf8(m_plan->newName(row)));
            }
            return {};
        case kStateRole:
            if (m_plan != nullptr) {
                return static_cast<int>(m_plan->files[row].state);
            }
            return {};
        case Qt::ToolTipRole:
            if (m_plan != nullptr) {
                QStringList tip;
                if (m_plan->files[row].state != PlanState::Ok) {
                    tip << stateTooltip(*m_plan, *m_names, row);
                }
                if (const QString madeBy = translitNote(*m_plan); !madeBy.isEmpty()) {
                    tip << QStringLiteral("Транслитерация: ") + madeBy;
                }
                if (m_undated.contains((*m_names)[row])) {
                    tip << QStringLiteral("Нет даты съёмки: по дате изменения");
                }
                return tip.join(QLatin1Char('\n'));
            }
            return {};
        default:
            return {};
    }
}

FileListBox::FileListBox(QWidget* parent, const NameCollation& collation)
    : FocusFramed<QListView>(parent), m_collation(collation), m_model(this) {
    setModel(&m_model);
    setUniformItemSizes(true);
    setItemDelegate(new FileRowDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_nameHeading = new QLabel(tr("Имя"), this);
    m_newNameHeading = new QLabel(tr("Новое имя"), this);
    m_counts = new QLabel(this);
    m_counts->setObjectName("PreviewCounts");
    for (QLabel* label : {m_nameHeading, m_newNameHeading, m_counts}) {
        label->setVisible(false);
    }
}

void FileListBox::showPreview(std::shared_ptr<const RunPlan> plan, PreviewLine line) {
    m_model.setPlan(std::move(plan));
    const bool shown = m_model.plan() != nullptr;
    m_line = shown ? std::move(line) : PreviewLine();
    const int strip = shown ? kPreviewStripHeight : 0;
    setViewportMargins(0, strip, 0, strip);
    // The preview's two halves fit the list: long names are cut short, not scrolled.
    setHorizontalScrollBarPolicy(shown ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (shown) {
        horizontalScrollBar()->setValue(0);
    }
    for (QLabel* label : {m_nameHeading, m_newNameHeading, m_counts}) {
        label->setVisible(shown);
    }
    placePreviewLabels();
    viewport()->update();
}

QString FileListBox::previewCounts() const {
    return m_counts->isVisible() ? m_line.full : QString();
}

// The headings over the two halves of the rows, the counts under them.
void FileListBox::placePreviewLabels() {
    const QRect rows = viewport()->geometry();
    const int half = rows.width() / 2;
    m_nameHeading->setGeometry(rows.left() + 2, rows.top() - kPreviewStripHeight, half - 2,
                               kPreviewStripHeight);
    m_newNameHeading->setGeometry(rows.left() + half + 2, rows.top() - kPreviewStripHeight,
                                  rows.width() - half - 2, kPreviewStripHeight);
    m_counts->setGeometry(rows.left() + 2, rows.bottom() + 1, rows.width() - 2,
                          kPreviewStripHeight);
    // The longest form that fits whole, the full words in the tooltip where they do not: a
    // word is never cut.
    const auto fits = [this](const QString& text) {
        return m_counts->fontMetrics().horizontalAdvance(text) <= m_counts->width();
    };
    const QString& shown = fits(m_line.full)      ? m_line.full
                           : fits(m_line.compact) ? m_line.compact
                                                  : m_line.signs;
    m_counts->setText(shown);
    m_counts->setToolTip(&shown == &m_line.full ? QString() : m_line.full);
}

void FileListBox::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    placePreviewLabels();
}

std::error_code FileListBox::setFolder(const std::string& folder, FolderFiles* freshFiles) {
    if (folder == m_folder) {
        return {};
    }
    const std::string previous = m_folder;
    m_folder = folder;
    const std::error_code error = read(freshFiles);
    if (error) {
        m_folder = previous;
    }
    return error;
}

std::error_code FileListBox::setMask(const std::string& mask) {
    if (mask == m_mask) {
        return {};
    }
    m_mask = mask;
    return read();
}

std::error_code FileListBox::setOrder(const NumberingChoice& choice) {
    if (choice.order == m_order.order && choice.reverse == m_order.reverse) {
        return {};
    }
    m_order = choice;
    return read();
}

std::error_code FileListBox::read(FolderFiles* freshFiles) {
    FolderFiles files;
    // Keys that no run makes ahead are made while the folder is read.
    std::optional<KeysWhileReading> whileReading;
    if (freshFiles != nullptr) {
        files = std::move(*freshFiles);
    } else {
        ++m_readCount;
        if (!keysAheadExpected()) {
            whileReading.emplace(m_collation);
        }
        Result<FolderContents> contents =
            readFolderContents(m_folder, whileReading ? &*whileReading : nullptr);
        if (!contents) {
            return contents.error();
        }
        files.files = std::move(contents->files);
        files.others = std::move(contents->others);
    }
    std::optional<SortKeysAhead> ahead;
    if (whileReading) {
        ahead = whileReading->finish();
    } else if (files.keys && !keysAheadExpected()) {
        ahead = std::move(files.keys);
    } else {
        ahead = takeKeysAhead();
    }
    std::vector<std::string> names = listFiles(std::move(files.files), m_mask, m_collation,
                                               &files.others, ahead ? &*ahead : nullptr);
    const std::vector<std::string> undated =
        orderListed(names, m_order, [this](const std::string& name, bool withTaken) {
            return listedFileFacts(m_folder, name, withTaken);
        });
    m_model.setUndated({undated.begin(), undated.end()});
    m_others = std::make_shared<const TargetFolder>(std::move(files.others));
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
    return {};
}

// The job shares the run's plan, which stays as it is, for as long as it needs it. The keys are
// ranked too, so that the list's sort after the run orders its names by place.
void FileListBox::expectNewNames(std::shared_ptr<const RunPlan> plan) {
    auto job = [&collation = m_collation, plan = std::move(plan)] {
        std::vector<std::string_view> names;
        names.reserve(plan->files.size());
        for (std::size_t i = 0; i < plan->files.size(); ++i) {
            names.push_back(plan->newName(i));
        }
        SortKeysAhead keys = collation.keysAhead(names);
        collation.rankKeys(keys);
        return keys;
    };
    const std::lock_guard lock(m_aheadMutex);
    try {
        m_keysAhead = std::async(std::launch::async, std::move(job));
    } catch (const std::system_error&) {
        // No thread to spare: the reading makes the keys itself.
    }
}

bool FileListBox::keysAheadExpected() {
    const std::lock_guard lock(m_aheadMutex);
    return m_keysAhead.valid();
}

std::optional<SortKeysAhead> FileListBox::takeKeysAhead() {
    std::future<SortKeysAhead> expected;
    {
        const std::lock_guard lock(m_aheadMutex);
        expected = std::move(m_keysAhead);
    }
    if (!expected.valid()) {
        return std::nullopt;
    }
    return expected.get();
}

}  // namespace plitvane::ui
