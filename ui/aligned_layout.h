#pragma once

#include <QLayout>
#include <QRect>
#include <vector>

#include "ui/form_description.h"

namespace plitvane::ui {

/// Lays out a container's children by edges, in the way of a panel: the container's area less
/// its border width on every side is the free rectangle; top children take strips from its top
/// in order, then bottom children from its bottom, left children from its left, right children
/// from its right, and the fill child takes what is left. Fixed children keep their own place
/// and size, relative to the container's top left corner. Hidden children keep no space.
class AlignedLayout : public QLayout {
  public:
    explicit AlignedLayout(QWidget* container, int borderWidth = 0);
    ~AlignedLayout() override;

    /// Adds a child with its placement. `extent` is its height (top, bottom) or width (left,
    /// right); `fixedGeometry` its place and size when fixed.
    void addControl(QWidget* child, Placement placement, int extent, QRect fixedGeometry = {});

    /// Changes the height or width that an edge child takes.
    void setExtent(QWidget* child, int extent);
    int extent(const QWidget* child) const;
    /// Changes where a fixed child stands and how large it is.
    void setFixedGeometry(QWidget* child, QRect geometry);
    QRect fixedGeometry(const QWidget* child) const;
    /// The width that the visible left and right children take together.
    int edgeChildrenWidth() const;
    /// The child added last with this placement; nullptr when there is none.
    QWidget* lastChild(Placement placement) const;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

  private:
    struct Entry {
        QLayoutItem* item;
        Placement placement;
        int extent;
        QRect fixedGeometry;
    };
    Entry* find(const QWidget* child);
    const Entry* find(const QWidget* child) const;
    void placeEdges(Placement placement, QRect& free);
    static void placeExactly(Entry& entry, QRect place);

    std::vector<Entry> m_entries;
    int m_borderWidth;
};

}  // namespace plitvane::ui
