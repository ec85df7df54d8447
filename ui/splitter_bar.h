#pragma once

#include <QWidget>

namespace plitvane::ui {

class AlignedLayout;

/// A vertical bar that resizes the control on its left by dragging. While the button is held,
/// only a checkered bar moves to show where the splitter would go; the width changes on
/// release. A width of `kSnapWidth` or less shuts the control; the free space to the right never
/// drops below `kSnapWidth`. Escape cancels. `moved` is emitted as the form's moved handler
/// expects: on release once more when the width changed from the last drag's, and once always.
class SplitterBar : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kSnapWidth = 30;

    SplitterBar(QWidget* parent, QWidget* resized, AlignedLayout* layout);

  signals:
    void moved();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    int widthAt(int globalX) const;
    void showMarker(int width);
    void endDrag();

    QWidget* m_resized;
    AlignedLayout* m_layout;
    QWidget* m_marker;
    bool m_dragging = false;
    int m_pressX = 0;
    int m_startWidth = 0;
    int m_largestWidth = 0;
    int m_newWidth = 0;
    int m_lastSetWidth = -1;
};

}  // namespace plitvane::ui
