#pragma once

#include <QFontMetrics>
#include <QString>

namespace plitvane::ui {

/// `name` cut to `width` so that what tells names of a series apart stays: its end (the number
/// before the extension, and the extension) is kept whole, and the start is cut, "Снимок
/// 11.png" becoming "Сни…11.png". Where not even the end fits, the start goes first.
QString elideKeepingEnd(const QString& name, const QFontMetrics& metrics, int width);

}  // namespace plitvane::ui
