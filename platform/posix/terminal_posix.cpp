#include "platform/terminal.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace plitvane {

namespace {}  // namespace

Terminal::Terminal(const InterruptWatch* interrupts)
    : m_interrupts(interrupts),
      m_inputIsTerminal(isatty(0) == 1),
      m_errorIsTerminal(isatty(2) == 1) {}

// The answer is read a byte at a time, with nothing kept back in a buffer, so that every wait
// is a poll that the wake descriptor can end.
std::string Terminal::ask(std::string_view question) {
    std::fwrite(question.data(), 1, question.size(), stderr);
    std::fflush(stderr);
    std::string answer;
    const int wake = m_interrupts != nullptr ? static_cast<int>(m_interrupts->wakeHandle()) : -1;
    while (!m_ended) {
        pollfd waits[2] = {{0, POLLIN, 0}, {wake, POLLIN, 0}};
        const nfds_t count = wake >= 0 ? 2 : 1;
        if (poll(waits, count, -1) < 0) {
            // Interrupted: the wake descriptor tells whether it was a request to stop.
            m_ended = errno != EINTR || wake < 0;
            continue;
        }
        if (count == 2 && waits[1].revents != 0) {
            m_ended = true;
            return {};
        }
        char byte = 0;
        const ssize_t got = read(0, &byte, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            m_ended = true;
        } else if (byte == '\n') {
            return answer;
        } else {
            answer += byte;
        }
    }
    return answer;
}

void Terminal::showProgress(std::string_view text, bool now) {
    if (!m_errorIsTerminal) {
        return;
    }
    if (!progressDue(now)) {
        return;
    }
    std::fprintf(stderr, "\r%.*s\033[K", static_cast<int>(text.size()), text.data());
    std::fflush(stderr);
    m_progressShown = true;
}

void Terminal::endProgress() {
    if (m_progressShown) {
        std::fputc('\n', stderr);
        m_progressShown = false;
    }
}

}  // namespace plitvane
