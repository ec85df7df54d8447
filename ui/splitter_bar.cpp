#include "ui/splitter_bar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "ui/aligned_layout.h"

namespace plitvane::ui {

namespace {

// The moving bar of a drag: inverts every other pixel under it, so that it shows on any
// background and drawing it away leaves the window as it was.
class CheckeredMarker : public QWidget {
  public:
    explicit CheckeredMarker(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Difference);
        painter.fillRect(rect(), QBrush(Qt::white, Qt::Dense4Pattern));
    }
};

}  // namespace

SplitterBar::SplitterBar(QWidget* parent, QWidget* resized, AlignedLayout* layout)
    : QWidget(parent), m_resized(resized), m_layout(layout), m_marker(new CheckeredMarker(parent)) {
    setCursor(Qt::SizeHorCursor);
    setFocusPolicy(Qt::NoFocus);
}

void SplitterBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    m_dragging = true;
    m_pressX = qRound(event->globalPosition().x());
    m_startWidth = m_layout->extent(m_resized);
    // Fixed for the whole drag: the file column keeps at least kSnapWidth pixels.
    m_largestWidth =
        parentWidget()->width() - kSnapWidth - m_layout->edgeChildrenWidth() + m_startWidth;
    m_newWidth = m_startWidth;
    grabKeyboard();
    showMarker(m_newWidth);
}

int SplitterBar::widthAt(int globalX) const {
    const int width = std::clamp(m_startWidth + globalX - m_pressX, kSnapWidth,
                                 std::max(m_largestWidth, kSnapWidth));
    return width <= kSnapWidth ? 0 : width;
}

void SplitterBar::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging) {
        m_newWidth = widthAt(qRound(event->globalPosition().x()));
        showMarker(m_newWidth);
    }
}

void SplitterBar::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragging || event->button() != Qt::LeftButton) {
        return;
    }
    m_newWidth = widthAt(qRound(event->globalPosition().x()));
    endDrag();
    m_layout->setExtent(m_resized, m_newWidth);
    m_layout->activate();
    if (m_newWidth != m_lastSetWidth) {
        m_lastSetWidth = m_newWidth;
        emit moved();
    }
    emit moved();
}

void SplitterBar::keyPressEvent(QKeyEvent* event) {
    if (m_dragging && event->key() == Qt::Key_Escape) {
        endDrag();
        emit moved();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SplitterBar::showMarker(int width) {
    // The splitter stands right of the resized control; the marker where it would stand.
    const int left = x() - m_layout->extent(m_resized) + width;
    m_marker->setGeometry(left, y(), this->width(), height());
    m_marker->raise();
    m_marker->show();
}

void SplitterBar::endDrag() {
    m_dragging = false;
    releaseKeyboard();
    m_marker->hide();
}

}  // namespace plitvane::ui
