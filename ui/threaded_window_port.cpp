#include "ui/threaded_window_port.h"

#include <QMetaObject>

namespace plitvane::ui {

ThreadedWindowPort::ThreadedWindowPort(WindowPort& window, QObject& context)
    : m_window(window), m_context(context) {}

void ThreadedWindowPort::hold() {
    const std::lock_guard lock(m_mutex);
    m_held = true;
}

void ThreadedWindowPort::release() {
    {
        const std::lock_guard lock(m_mutex);
        m_held = false;
    }
    m_released.notify_all();
}

void ThreadedWindowPort::waitWhileHeld() {
    std::unique_lock lock(m_mutex);
    m_released.wait(lock, [this] { return !m_held; });
}

// Runs `call` on the window's thread and waits for its result.
template <typename Call>
auto ThreadedWindowPort::onWindowThread(Call call) {
    waitWhileHeld();
    using Result = decltype(call());
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(&m_context, call, Qt::BlockingQueuedConnection);
    } else {
        Result result{};
        QMetaObject::invokeMethod(
            &m_context, [&] { result = call(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

ActionMode ThreadedWindowPort::GetActionMode() {
    return onWindowThread([this] { return m_window.GetActionMode(); });
}

bool ThreadedWindowPort::GetTranslitOption() {
    return onWindowThread([this] { return m_window.GetTranslitOption(); });
}

bool ThreadedWindowPort::GetNumbersOption() {
    return onWindowThread([this] { return m_window.GetNumbersOption(); });
}

bool ThreadedWindowPort::GetWhereOption() {
    return onWindowThread([this] { return m_window.GetWhereOption(); });
}

std::string ThreadedWindowPort::GetSourceDir() {
    return onWindowThread([this] { return m_window.GetSourceDir(); });
}

std::string ThreadedWindowPort::GetWhereDir() {
    return onWindowThread([this] { return m_window.GetWhereDir(); });
}

std::int32_t ThreadedWindowPort::GetListCount() {
    return onWindowThread([this] { return m_window.GetListCount(); });
}

const std::string& ThreadedWindowPort::GetListItem(std::int32_t i) {
    return m_window.GetListItem(i);
}

void ThreadedWindowPort::SetStartEnabled(bool enabled) {
    onWindowThread([this, enabled] {
        showLatestCaption();
        m_window.SetStartEnabled(enabled);
    });
}

// A caption for every file would flood the window's queue: the worker leaves the latest, and
// at most one call to show it is on its way.
void ThreadedWindowPort::SetStartCaption(const std::string& caption) {
    waitWhileHeld();
    {
        const std::lock_guard lock(m_mutex);
        m_caption = caption;
        if (m_captionPending) {
            return;
        }
        m_captionPending = true;
    }
    QMetaObject::invokeMethod(
        &m_context, [this] { showLatestCaption(); }, Qt::QueuedConnection);
}

void ThreadedWindowPort::showLatestCaption() {
    std::string caption;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_captionPending) {
            return;
        }
        m_captionPending = false;
        caption = std::move(m_caption);
    }
    m_window.SetStartCaption(caption);
}

DialogAnswer ThreadedWindowPort::ShowMessageDialog(const std::string& text, DialogKind kind,
                                                   DialogButtons buttons) {
    return onWindowThread([&] {
        showLatestCaption();  // the file that a question is about is the one the button names
        return m_window.ShowMessageDialog(text, kind, buttons);
    });
}

void ThreadedWindowPort::RefreshFileList() {
    onWindowThread([this] { m_window.RefreshFileList(); });
}

}  // namespace plitvane::ui
