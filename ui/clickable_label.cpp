/*
 * Turns a left press and a left release inside the label's rectangle into one clicked(); m_pressed
 * carries the press from the first handler to the second.
 */
#include "ui/clickable_label.h"

#include <QMouseEvent>

namespace plitvane::ui {

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click) {
        emit clicked();
    }
}

}  // namespace plitvane::ui
