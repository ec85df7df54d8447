#pragma once

#include <string>
#include <string_view>

#include "platform/interrupt_watch.h"

namespace plitvane {

/// The console that the command line talks to: questions on a terminal, progress on stderr.
class Terminal {
  public:
    /// A question also ends, unanswered, once `interrupts` (where given) sees a request to stop.
    explicit Terminal(const InterruptWatch* interrupts = nullptr);

    /// Whether standard input is a terminal that questions can be asked on.
    bool canAsk() const { return m_inputIsTerminal; }
    /// Whether standard error is a terminal that can show an updating progress line.
    bool showsProgress() const { return m_errorIsTerminal; }

    /// Prints the question on stderr and reads one line of the answer from stdin; empty at the
    /// end of input or when woken.
    std::string ask(std::string_view question);
    /// Whether the input ended, or a question was woken: no more answers will come.
    bool ended() const { return m_ended; }

    /// Replaces the progress line with `text`, at most every few dozen milliseconds unless
    /// `now` is set.
    void showProgress(std::string_view text, bool now);
    /// Ends the progress line, if one was shown.
    void endProgress();

  private:
    /// Whether the progress line is to be drawn now: when `now` is set, or a few dozen
    /// milliseconds after it last was (shared by every system's terminal).
    bool progressDue(bool now);

    const InterruptWatch* m_interrupts;
    bool m_inputIsTerminal;
    bool m_errorIsTerminal;
    bool m_ended = false;
    bool m_progressShown = false;
    long long m_lastProgressMs = -1000;
};

}  // namespace plitvane
