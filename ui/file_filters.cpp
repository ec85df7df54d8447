#include "ui/file_filters.h"

namespace plitvane::ui {

// A mask matches names within one folder: a path separator could never match, and a control
// character is no part of a name typed on purpose.
QString typedMasksProblem(const QString& masks) {
    if (masks.trimmed().isEmpty()) {
        return QStringLiteral("Маска пуста: например, *.jpg; *.jpeg");
    }
    for (const QChar character : masks) {
        if (character == QLatin1Char('/')) {
            return QStringLiteral("В маске не может быть «/»: она выбирает файлы одной папки");
        }
        if (character.category() == QChar::Other_Control) {
            return QStringLiteral("В маске не может быть управляющих символов");
        }
    }
    return {};
}

}  // namespace plitvane::ui
