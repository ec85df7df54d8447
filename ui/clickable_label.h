#pragma once

#include <QLabel>

namespace plitvane::ui {

/// A label that reports a click: the left button pressed and released over it, anywhere in its
/// rectangle.
class ClickableLabel : public QLabel {
    Q_OBJECT

  public:
    using QLabel::QLabel;

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool m_pressed = false;
};

}  // namespace plitvane::ui
