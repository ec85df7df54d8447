#pragma once

#include <QObject>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "core/run/window_port.h"
#include "ui/run_choices.h"

namespace plitvane::ui {

/// The window port of a run on a worker thread. What the run reads (method, actions, folders,
/// the list) comes from the choices taken at the click; every call that touches the window is
/// carried to the window's thread, and a question blocks the worker until it is answered. The
/// progress caption is not waited for: the window shows the latest one when it gets to it, at
/// most every few milliseconds. While the window holds the run (a question of its own is
/// open), the run waits at its next call.
class ThreadedWindowPort final : public WindowPort,
                                 public std::enable_shared_from_this<ThreadedWindowPort> {
  public:
    /// `window` is the window's own port, told what the run does; `context` lives on the
    /// window's thread; `choices` is what the run reads.
    ThreadedWindowPort(WindowPort& window, QObject& context, RunChoices choices);

    /// Called on the window's thread: the run waits at its next call while held.
    void hold();
    void release();
    /// Called on the window's thread: shows the latest caption if it is not shown yet.
    void showLatestCaption();

    ActionMode GetActionMode() override;
    bool GetTranslitOption() override;
    TranslitChoice GetTranslitChoice() override;
    NumberingChoice GetNumberingChoice() override;
    bool GetNumbersOption() override;
    bool GetWhereOption() override;
    std::string GetSourceDir() override;
    std::string GetWhereDir() override;
    std::int32_t GetListCount() override;
    const std::string& GetListItem(std::int32_t i) override;
    void SetStartEnabled(bool enabled) override;
    void SetStartCaption(const std::string& caption) override;
    DialogAnswer ShowMessageDialog(const std::string& text, DialogKind kind,
                                   DialogButtons buttons) override;
    void RefreshFileList() override;

  private:
    template <typename Call>
    auto onWindowThread(Call call);
    /// Takes the port's lock once the window no longer holds the work.
    std::unique_lock<std::mutex> lockWhenReleased();

    WindowPort& m_window;
    QObject& m_context;
    const RunChoices m_choices;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_held = false;
    static constexpr std::chrono::milliseconds kCaptionInterval{15};
    std::string m_caption;       // the latest caption
    bool m_captionNew = false;   // not shown yet
    bool m_captionSent = false;  // a call to show it is on its way
    std::chrono::steady_clock::time_point m_lastSent;
};

}  // namespace plitvane::ui
