#pragma once

#include <QObject>
#include <QTimer>

class QWidget;

namespace plitvane::ui {

/// Shows a widget's tooltip after the pointer has rested on it for `delayMs`, for `showMs`,
/// in place of the style's own timing.
class ToolTipTiming : public QObject {
  public:
    ToolTipTiming(QWidget* widget, int delayMs, int showMs);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void show();

    QWidget* m_widget;
    int m_showMs;
    QTimer m_delay;
};

}  // namespace plitvane::ui
