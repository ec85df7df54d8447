#include <QDesktopServices>
#include <QUrl>

#include "ui/url_opener.h"

namespace plitvane::ui {

void DesktopUrlOpener::open(const std::string& address) {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

}  // namespace plitvane::ui
