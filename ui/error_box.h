#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>
#include <string>
#include <system_error>

namespace plitvane::ui {

/// The error box's text: the message, with "." added when its last character's code is
/// greater than that of "." (after a letter, a digit or "?", not after ".", "!", ")" or a blank).
QString errorBoxText(const QString& message);

/// Shows the application's error box: the text, the error icon, one OK button, the application
/// title as caption.
void showErrorBox(QWidget* parent, const QString& message);

/// Shows a folder that could not be entered or read in the error box over `owner`'s window,
/// in the words of folderErrorText; nothing where there is no error.
void showFolderError(QWidget* owner, const std::string& folder, std::error_code error);

/// The application object: an error that escapes an event handler all the same is shown in
/// the error box, and the event loop goes on.
class Application : public QApplication {
  public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace plitvane::ui
