#include "ui/threaded_window_port.h"

#include <QMetaObject>
#include <QTimer>

namespace plitvane::ui {

ThreadedWindowPort::ThreadedWindowPort(WindowPort& window, QObject& context, RunChoices choices)
    : m_window(window), m_context(context), m_choices(std::move(choices)) {}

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

std::unique_lock<std::mutex> ThreadedWindowPort::lockWhenReleased() {
    std::unique_lock lock(m_mutex);
    m_released.wait(lock, [this] { return !m_held; });
    return lock;
}

// Runs `call` on the window's thread and waits for its result.
template <typename Call>
auto ThreadedWindowPort::onWindowThread(Call call) {
    lockWhenReleased().unlock();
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
    return m_choices.mode;
}

bool ThreadedWindowPort::GetTranslitOption() {
    return m_choices.translit;
}

TranslitChoice ThreadedWindowPort::GetTranslitChoice() {
    return m_choices.translitChoice;
}

NumberingChoice ThreadedWindowPort::GetNumberingChoice() {
    return m_choices.numberingChoice;
}

bool ThreadedWindowPort::GetNumbersOption() {
    return m_choices.numbers;
}

bool ThreadedWindowPort::GetWhereOption() {
    return m_choices.where;
}

std::string ThreadedWindowPort::GetSourceDir() {
    return m_choices.sourceDir;
}

std::string ThreadedWindowPort::GetWhereDir() {
    return m_choices.whereDir;
}

std::int32_t ThreadedWindowPort::GetListCount() {
    return static_cast<std::int32_t>(m_choices.names->size());
}

const std::string& ThreadedWindowPort::GetListItem(std::int32_t i) {
    return m_choices.names->at(static_cast<std::size_t>(i));
}

void ThreadedWindowPort::SetStartEnabled(bool enabled) {
    onWindowThread([this, enabled] {
        showLatestCaption();
        m_window.SetStartEnabled(enabled);
    });
}

// A caption for every file would flood the window's queue: the worker leaves the latest, and
// one call to show it is on its way at a time, at most every few milliseconds; a caption that
// comes sooner is shown when that time is up. Before a question and at the end of the run the
// latest is shown in any case. The run calls this for every file: one lock, and the clock read
// only when a call is to be sent.
void ThreadedWindowPort::SetStartCaption(const std::string& caption) {
    std::chrono::milliseconds delay{0};
    {
        const std::unique_lock lock = lockWhenReleased();
        m_caption = caption;
        m_captionNew = true;
        if (m_captionSent) {
            return;
        }
        m_captionSent = true;
        const auto now = std::chrono::steady_clock::now();
        if (now - m_lastSent < kCaptionInterval) {
            delay = kCaptionInterval;
        }
        m_lastSent = now;
    }
    // The window may end the run's port before a late call comes: such a call does nothing.
    QMetaObject::invokeMethod(
        &m_context,
        [port = weak_from_this(), context = &m_context, delay] {
            QTimer::singleShot(delay, context, [port] {
                if (const auto alive = port.lock()) {
                    alive->showLatestCaption();
                }
            });
        },
        Qt::QueuedConnection);
}

void ThreadedWindowPort::showLatestCaption() {
    std::string caption;
    {
        const std::lock_guard lock(m_mutex);
        m_captionSent = false;
        if (!m_captionNew) {
            return;
        }
        m_captionNew = false;
        caption = m_caption;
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
