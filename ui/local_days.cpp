/*
 * Formats today's date and the day before, from one clock reading, as ISO strings.
 */
#include "ui/local_days.h"

#include <QDate>

namespace plitvane::ui {

LocalDays localDays() {
    const QDate today = QDate::currentDate();
    return {.today = today.toString(Qt::ISODate).toStdString(),
            .yesterday = today.addDays(-1).toString(Qt::ISODate).toStdString()};
}

}  // namespace plitvane::ui
