#include "ui/name_eliding.h"

namespace plitvane::ui {

namespace {

// Where the end that is kept begins: the digits just before the extension (or at the end of a
// name without one), else the extension.
qsizetype keptEndStart(const QString& name) {
    qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0) {
        dot = name.size();
    }
    qsizetype start = dot;
    while (start > 0 && name[start - 1].isDigit()) {
        --start;
    }
    return start;
}

}  // namespace

QString elideKeepingEnd(const QString& name, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(name) <= width) {
        return name;
    }
    const qsizetype start = keptEndStart(name);
    const QString end = name.mid(start);
    const int headRoom = width - metrics.horizontalAdvance(end);
    // A start cut to its first letter and "…" still says which series the name is of.
    if (start > 0 && headRoom >= metrics.horizontalAdvance(name.left(1) + QChar(0x2026))) {
        return metrics.elidedText(name.left(start), Qt::ElideRight, headRoom) + end;
    }
    return metrics.elidedText(name, Qt::ElideLeft, width);
}

}  // namespace plitvane::ui
