/*
 * Outlines a focused view just inside the edge of its viewport.
 */
#include "ui/focus_frame.h"

#include <QAbstractItemView>
#include <QPainter>

namespace plitvane::ui {

void paintFocusFrame(QAbstractItemView* view) {
    if (!view->hasFocus()) {
        return;
    }
    QPainter painter(view->viewport());
    QPen pen(view->palette().color(QPalette::Highlight));
    pen.setWidth(1);
    painter.setPen(pen);
    // drawRect reaches one pixel past the width and height given: a viewport 100 wide shrinks to
    // 99 to end at column 99.
    painter.drawRect(view->viewport()->rect().adjusted(0, 0, -1, -1));
}

}  // namespace plitvane::ui
