#pragma once

class QAbstractItemView;

namespace plitvane::ui {

/// Draws the frame that tells that a list or tree has the keyboard focus, inside its viewport,
/// in the palette's highlight colour. Call at the end of the view's paintEvent.
void paintFocusFrame(QAbstractItemView* view);

}  // namespace plitvane::ui
