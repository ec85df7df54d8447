/*
 * Asks questions on the console and keeps a progress line on standard error that is rewritten in
 * place. ask reads until a line is complete; a stop request, a failed read or an empty one sets
 * m_ended, after which a further ask writes its question and returns empty text without reading.
 * showProgress and endProgress share m_progressShown, so that the closing line break follows only
 * a line that was shown.
 */
#include <windows.h>

#include <cstdio>

#include "platform/console.h"
#include "platform/terminal.h"
#include "platform/windows/console_handles.h"
#include "platform/windows/wtf8.h"

namespace plitvane {

Terminal::Terminal(const InterruptWatch* interrupts)
    : m_interrupts(interrupts),
      m_inputIsTerminal(consoleOf(STD_INPUT_HANDLE) != nullptr),
      m_errorIsTerminal(consoleOf(STD_ERROR_HANDLE) != nullptr) {}

// The console gives the answer a line at a time; Ctrl-C ends the read, and the watch tells
// that it was a request to stop.
std::string Terminal::ask(std::string_view question) {
    writeText(stderr, question);
    std::fflush(stderr);
    std::wstring answer;
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    while (!m_ended) {
        wchar_t buffer[256];
        DWORD got = 0;
        const BOOL read = ReadConsoleW(input, buffer, 256, &got, nullptr);
        // Looked at before the result of the read, so that a stop gives an empty answer even where
        // part of a line was already gathered.
        if (m_interrupts != nullptr && m_interrupts->stopRequested().load()) {
            m_ended = true;
            return {};
        }
        // What was gathered before the input ended is still returned, as a last line without a
        // line break.
        if (read == FALSE || got == 0) {
            m_ended = true;
            break;
        }
        answer.append(buffer, got);
        // A line of more than 256 units comes in several reads, so the search covers the whole
        // answer.
        const std::size_t end = answer.find(L'\n');
        if (end != std::wstring::npos) {
            answer.resize(end);
            if (!answer.empty() && answer.back() == L'\r') {
                answer.pop_back();
            }
            return wtf8FromWide(answer);
        }
    }
    return wtf8FromWide(answer);
}

void Terminal::showProgress(std::string_view text, bool now) {
    if (!m_errorIsTerminal) {
        return;
    }
    if (!progressDue(now)) {
        return;
    }
    CONSOLE_SCREEN_BUFFER_INFO screen;
    std::string line = "\r" + std::string(text);
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &screen) != FALSE) {
        // The rest of the line is cleared with spaces: not every console takes escape codes.
        const std::size_t width = static_cast<std::size_t>(screen.dwSize.X);
        const std::size_t shown = wideFromWtf8(text).size();
        // At a width of 80, a text of 30 units gets 49 spaces. The last column stays free, as
        // filling it could move the cursor to the next line, where "\r" no longer reaches the
        // text.
        if (shown + 1 < width) {
            line.append(width - shown - 1, ' ');
            line += "\r" + std::string(text);
        }
    }
    writeText(stderr, line);
    m_progressShown = true;
}

void Terminal::endProgress() {
    if (m_progressShown) {
        writeText(stderr, "\n");
        m_progressShown = false;
    }
}

}  // namespace plitvane
