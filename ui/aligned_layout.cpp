#include "ui/aligned_layout.h"

#include <QWidget>

#include <algorithm>

namespace plitvane::ui {

AlignedLayout::AlignedLayout(QWidget* container, int borderWidth)
    : QLayout(container), m_borderWidth(borderWidth) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

AlignedLayout::~AlignedLayout() {
    for (const Entry& entry : m_entries) {
        delete entry.item;
    }
}

void AlignedLayout::addControl(QWidget* child, Placement placement, int extent,
                               QRect fixedGeometry) {
    addChildWidget(child);
    m_entries.push_back({new QWidgetItem(child), placement, extent, fixedGeometry});
    invalidate();
}

void AlignedLayout::setExtent(QWidget* child, int extent) {
    if (Entry* entry = find(child)) {
        entry->extent = extent;
        invalidate();
    }
}

int AlignedLayout::extent(const QWidget* child) const {
    const Entry* entry = find(child);
    return entry != nullptr ? entry->extent : 0;
}

void AlignedLayout::setFixedGeometry(QWidget* child, QRect geometry) {
    if (Entry* entry = find(child)) {
        entry->fixedGeometry = geometry;
        invalidate();
    }
}

QRect AlignedLayout::fixedGeometry(const QWidget* child) const {
    const Entry* entry = find(child);
    return entry != nullptr ? entry->fixedGeometry : QRect();
}

int AlignedLayout::edgeChildrenWidth() const {
    int width = 0;
    for (const Entry& entry : m_entries) {
        const bool edge = entry.placement == Placement::Left || entry.placement == Placement::Right;
        if (edge && !entry.item->isEmpty()) {
            width += entry.extent;
        }
    }
    return width;
}

QWidget* AlignedLayout::lastChild(Placement placement) const {
    for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry) {
        if (entry->placement == placement) {
            return entry->item->widget();
        }
    }
    return nullptr;
}

AlignedLayout::Entry* AlignedLayout::find(const QWidget* child) {
    for (Entry& entry : m_entries) {
        if (entry.item->widget() == child) {
            return &entry;
        }
    }
    return nullptr;
}

const AlignedLayout::Entry* AlignedLayout::find(const QWidget* child) const {
    return const_cast<AlignedLayout*>(this)->find(child);
}

void AlignedLayout::addItem(QLayoutItem* item) {
    m_entries.push_back({item, Placement::Fixed, 0, item->geometry()});
}

QLayoutItem* AlignedLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? m_entries[static_cast<std::size_t>(index)].item
                                         : nullptr;
}

QLayoutItem* AlignedLayout::takeAt(int index) {
    if (index < 0 || index >= count()) {
        return nullptr;
    }
    QLayoutItem* item = m_entries[static_cast<std::size_t>(index)].item;
    m_entries.erase(m_entries.begin() + index);
    return item;
}

int AlignedLayout::count() const {
    return static_cast<int>(m_entries.size());
}

// The size at which every child still has its place: the fill child's minimum, beside the
// left and right children and their minimum heights, under and over the top and bottom
// children, around the fixed children, within the border. A child with a layout of its own
// needs that layout's minimum; any other child needs its own minimum size.
QSize AlignedLayout::minimumSize() const {
    auto minimumOf = [](const QLayoutItem* item) {
        const QWidget* widget = item->widget();
        if (widget != nullptr && widget->layout() != nullptr) {
            return widget->layout()->totalMinimumSize().expandedTo(widget->minimumSize());
        }
        return widget != nullptr ? widget->minimumSize() : item->minimumSize();
    };
    int width = 0;
    int height = 0;
    for (const Entry& entry : m_entries) {
        if (entry.placement == Placement::Fill && !entry.item->isEmpty()) {
            const QSize fill = minimumOf(entry.item);
            width = std::max(width, fill.width());
            height = std::max(height, fill.height());
        }
    }
    for (const Entry& entry : m_entries) {
        if ((entry.placement == Placement::Left || entry.placement == Placement::Right) &&
            !entry.item->isEmpty()) {
            width += entry.extent;
            height = std::max(height, minimumOf(entry.item).height());
        }
    }
    for (const Entry& entry : m_entries) {
        if ((entry.placement == Placement::Top || entry.placement == Placement::Bottom) &&
            !entry.item->isEmpty()) {
            height += entry.extent;
            width = std::max(width, minimumOf(entry.item).width());
        }
    }
    width += 2 * m_borderWidth;
    height += 2 * m_borderWidth;
    // A fixed child needs its place and height; of its width only what it cannot do without
    // (a selector that follows the width of a list would otherwise hold the window wide).
    for (const Entry& entry : m_entries) {
        if (entry.placement == Placement::Fixed && !entry.item->isEmpty()) {
            const QRect place = entry.fixedGeometry;
            const QWidget* widget = entry.item->widget();
            const int least = widget != nullptr ? widget->minimumSizeHint().width() : 0;
            width = std::max(width, place.left() + std::min(place.width(), std::max(least, 0)));
            height = std::max(height, place.bottom() + 1);
        }
    }
    return {width, height};
}

// The layout wants no more than it needs: the window's size comes from its design.
QSize AlignedLayout::sizeHint() const {
    return minimumSize();
}

// Exactly the given rectangle (none below zero size): a widget's own minimum and preferred
// sizes have no say here, as in a panel.
void AlignedLayout::placeExactly(Entry& entry, QRect place) {
    place.setWidth(std::max(place.width(), 0));
    place.setHeight(std::max(place.height(), 0));
    if (QWidget* widget = entry.item->widget()) {
        widget->setGeometry(place);
    } else {
        entry.item->setGeometry(place);
    }
}

void AlignedLayout::placeEdges(Placement placement, QRect& free) {
    for (Entry& entry : m_entries) {
        if (entry.placement != placement || entry.item->isEmpty()) {
            continue;
        }
        QRect place = free;
        switch (placement) {
            case Placement::Top:
                place.setHeight(entry.extent);
                free.setTop(free.top() + entry.extent);
                break;
            case Placement::Bottom:
                place.setTop(free.bottom() + 1 - entry.extent);
                free.setBottom(free.bottom() - entry.extent);
                break;
            case Placement::Left:
                place.setWidth(entry.extent);
                free.setLeft(free.left() + entry.extent);
                break;
            case Placement::Right:
                place.setLeft(free.right() + 1 - entry.extent);
                free.setRight(free.right() - entry.extent);
                break;
            case Placement::Fill:
                place = free;
                break;
            case Placement::Fixed:
                break;
        }
        placeExactly(entry, place);
    }
}

void AlignedLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    QRect free = rect.adjusted(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth);
    for (const Placement placement :
         {Placement::Top, Placement::Bottom, Placement::Left, Placement::Right, Placement::Fill}) {
        placeEdges(placement, free);
    }
    for (Entry& entry : m_entries) {
        if (entry.placement == Placement::Fixed && !entry.item->isEmpty()) {
            placeExactly(entry, entry.fixedGeometry.translated(rect.topLeft()));
        }
    }
}

}  // namespace plitvane::ui
