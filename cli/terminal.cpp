/*
 * Writes questions and a progress line to standard error and reads answers from standard input;
 * nothing here goes to standard output. Once a wake-up, end of input or a read failure sets
 * m_ended, later calls of ask print their question and return an empty answer at once.
 * showProgress leaves its line open, so endProgress has to run before other text is written there.
 */
#include "cli/terminal.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

namespace plitvane::cli {

namespace {

long long nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

constexpr long long kProgressIntervalMs = 40;

}  // namespace

Terminal::Terminal(int wakeDescriptor)
    : m_wakeDescriptor(wakeDescriptor),
      m_inputIsTerminal(isatty(0) == 1),
      m_errorIsTerminal(isatty(2) == 1) {}

// The answer is read a byte at a time, with nothing kept back in a buffer, so that every wait
// is a poll that the wake descriptor can end.
std::string Terminal::ask(std::string_view question) {
    std::fwrite(question.data(), 1, question.size(), stderr);
    std::fflush(stderr);
    std::string answer;
    while (!m_ended) {
        pollfd waits[2] = {{0, POLLIN, 0}, {m_wakeDescriptor, POLLIN, 0}};
        const nfds_t count = m_wakeDescriptor >= 0 ? 2 : 1;
        if (poll(waits, count, -1) < 0) {
            // Interrupted: the wake descriptor tells whether it was a request to stop.
            m_ended = errno != EINTR || m_wakeDescriptor < 0;
            continue;
        }
        // Checked before standard input, so a stop wins when both are ready; what was typed so far
        // is dropped, and isYesAnswer takes the empty answer as no yes.
        if (count == 2 && waits[1].revents != 0) {
            m_ended = true;
            return {};
        }
        char byte = 0;
        const ssize_t got = read(0, &byte, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Bytes typed before the end of input still count: "y" without a newline comes back as
        // "y".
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
    const long long time = nowMs();
    // With a text drawn at 1000 ms, one at 1039 is dropped, not queued, and one at 1040 is drawn;
    // `now` skips this test.
    if (!now && time - m_lastProgressMs < kProgressIntervalMs) {
        return;
    }
    m_lastProgressMs = time;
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

std::string consoleText(std::string_view dialogText) {
    std::string text(dialogText);
    for (char& c : text) {
        if (c == '\r') {
            c = '\n';
        }
    }
    // "\r\rAB\rCD\r" gives first 2 and last kept index 6, so 5 characters stay: "AB\nCD".
    const auto first = text.find_first_not_of('\n');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of('\n') - first + 1);
}

bool isYesAnswer(const std::string& answer) {
    for (const char* yes : {"y", "Y", "yes", "Yes", "д", "Д", "да", "Да"}) {
        if (answer == yes) {
            return true;
        }
    }
    return false;
}

bool isNoAnswer(const std::string& answer) {
    for (const char* no : {"n", "N", "no", "No", "н", "Н", "нет", "Нет"}) {
        if (answer == no) {
            return true;
        }
    }
    return false;
}

}  // namespace plitvane::cli
