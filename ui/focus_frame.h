#pragma once

#include <QAbstractItemView>

namespace plitvane::ui {

/// Draws the frame that tells that a list or tree has the keyboard focus, inside its viewport,
/// in the palette's highlight colour.
void paintFocusFrame(QAbstractItemView* view);

/// A list or tree view that shows the frame while it has the focus: derive from
/// FocusFramed<QListView> instead of QListView.
template <typename View>
class FocusFramed : public View {
  public:
    using View::View;

  protected:
    void paintEvent(QPaintEvent* event) override {
        View::paintEvent(event);
        paintFocusFrame(this);
    }
    // The frame comes and goes with the focus: the whole viewport is painted again.
    void focusInEvent(QFocusEvent* event) override {
        View::focusInEvent(event);
        this->viewport()->update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        View::focusOutEvent(event);
        this->viewport()->update();
    }
};

}  // namespace plitvane::ui
