/*
 * Brings folder errors and exceptions that leave an event handler to the same modal box, which
 * blocks its caller until the user closes it.
 */
#include "ui/error_box.h"

#include <QMessageBox>

#include <exception>

#include "ui/folder_error_text.h"
#include "ui/form_description.h"

namespace plitvane::ui {

QString errorBoxText(const QString& message) {
    // back() needs a non-empty string, so the emptiness test stands first.
    if (!message.isEmpty() && message.back().unicode() > u'.') {
        return message + QLatin1Char('.');
    }
    return message;
}

void showErrorBox(QWidget* parent, const QString& message) {
    QMessageBox box(QMessageBox::Critical, kApplicationTitle, errorBoxText(message),
                    QMessageBox::Ok, parent);
    box.exec();
}

void showFolderError(QWidget* owner, const std::string& folder, std::error_code error) {
    if (error) {
        showErrorBox(owner->window(), QString::fromStdString(folderErrorText(folder, error)));
    }
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        // With no active window the parent is null and the box stands on its own.
        showErrorBox(activeWindow(), QString::fromUtf8(error.what()));
    }
    // Reached only after a caught exception: the event is reported as not handled.
    return false;
}

}  // namespace plitvane::ui
