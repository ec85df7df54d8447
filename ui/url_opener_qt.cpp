/*
 * Parses the UTF-8 address into a QUrl and passes it to the desktop.
 */
#include <QDesktopServices>
#include <QUrl>

#include "ui/url_opener.h"

namespace plitvane::ui {

bool DesktopUrlOpener::open(const std::string& address) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

}  // namespace plitvane::ui
