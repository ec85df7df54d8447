#pragma once

#include <QIcon>

namespace plitvane::ui {

/// The program's own icon, at every size it is drawn at: the title bar and the task bar show
/// it rather than the system's generic one.
QIcon programIcon();

}  // namespace plitvane::ui
