/*
 * Entering the widget starts a single-shot timer whose timeout shows the tip; leaving or a button
 * press stops it, and the style's own tooltip event is swallowed.
 */
#include "ui/tool_tip_timing.h"

#include <QCursor>
#include <QEvent>
#include <QToolTip>
#include <QWidget>

namespace plitvane::ui {

ToolTipTiming::ToolTipTiming(QWidget* widget, int delayMs, int showMs)
    : QObject(widget), m_widget(widget), m_showMs(showMs) {
    m_delay.setSingleShot(true);
    m_delay.setInterval(delayMs);
    connect(&m_delay, &QTimer::timeout, this, &ToolTipTiming::show);
    widget->installEventFilter(this);
}

bool ToolTipTiming::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Enter:
            m_delay.start();
            break;
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
            // Stopping the timer drops a tip still pending; after a press none comes until the
            // pointer enters again.
            m_delay.stop();
            QToolTip::hideText();
            break;
        case QEvent::ToolTip:
            return true;  // the style's own timing is replaced
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void ToolTipTiming::show() {
    // The text is read at timeout, so a change during the delay still shows.
    QToolTip::showText(QCursor::pos(), m_widget->toolTip(), m_widget, QRect(), m_showMs);
}

}  // namespace plitvane::ui
