#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>
#include <exception>

namespace plitvane::ui {

/// The error box's text: the message, with "." added when its last character's code is
/// greater than that of "." (after a letter, a digit or "?", not after ".", "!", ")" or a blank).
QString errorBoxText(const QString& message);

/// Shows the application's error box: the text, the error icon, one OK button, the application
/// title as caption.
void showErrorBox(QWidget* parent, const QString& message);

/// Runs `action`, a slot's or an event handler's work, and shows an error that it throws in
/// the error box over `owner`'s window: nothing is thrown through Qt, whose exception safety
/// leaves that undefined.
template <typename Action>
void showingErrors(QWidget* owner, Action action) {
    try {
        action();
    } catch (const std::exception& error) {
        showErrorBox(owner->window(), QString::fromUtf8(error.what()));
    }
}

/// The application object: an error that escapes an event handler all the same is shown in
/// the error box, and the event loop goes on.
class Application : public QApplication {
  public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace plitvane::ui
