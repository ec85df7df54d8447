#include "cli/console_window_port.h"

#include "cli/console_language.h"
#include "cli/console_text.h"
#include "cli/output.h"

namespace plitvane::cli {

ConsoleWindowPort::ConsoleWindowPort(const RunOptions& options,
                                     std::vector<std::string> listedNames, Terminal& terminal)
    : m_options(options), m_names(std::move(listedNames)), m_terminal(terminal) {}

std::int32_t ConsoleWindowPort::GetListCount() {
    return static_cast<std::int32_t>(m_names.size());
}

void ConsoleWindowPort::SetStartEnabled(bool enabled) {
    m_running = !enabled;
    if (enabled) {
        m_terminal.endProgress();
    }
}

void ConsoleWindowPort::SetStartCaption(const std::string& caption) {
    if (m_running && m_started) {
        m_caption = caption;
        m_terminal.showProgress(caption, false);
    }
}

DialogAnswer ConsoleWindowPort::ShowMessageDialog(const std::string& text, DialogKind,
                                                  DialogButtons buttons) {
    if (buttons == kOkCancelButtons) {
        const DialogAnswer answer = askToStart(text);
        m_started = answer == DialogAnswer::OK;
        return answer;
    }
    if (buttons == kOverwriteButtons) {
        return askToOverwrite(text);
    }
    // Messages before the start are the reasons for not starting, told as the program's
    // errors; the end of a run is told by the summary that the command prints from its report.
    if (!m_started) {
        printErrorLine("plitvane-cli: " + consoleText(text));
    }
    return DialogAnswer::OK;
}

DialogAnswer ConsoleWindowPort::askToStart(std::string_view question) {
    if (m_options.yes) {
        return DialogAnswer::OK;
    }
    if (!m_terminal.canAsk()) {
        m_refusedWithoutTerminal = true;
        return DialogAnswer::Cancel;
    }
    // The window's question on one line: "Shall we start? :) Rename 3 files in “Photos” [y/N] ".
    std::string line;
    for (const char c : question) {
        if (c != '\r') {
            line += c;
        } else if (!line.empty() && line.back() != ' ') {
            line += ' ';
        }
    }
    return isYesAnswer(m_terminal.ask(consoleText(line) + "[y/N] ")) ? DialogAnswer::OK
                                                                     : DialogAnswer::Cancel;
}

DialogAnswer ConsoleWindowPort::askToOverwrite(const std::string& text) {
    switch (m_options.overwrite) {
        case OverwritePolicy::Yes:
            return DialogAnswer::YesToAll;
        case OverwritePolicy::No:
            return DialogAnswer::NoToAll;
        case OverwritePolicy::Ask:
            break;
    }
    if (!m_terminal.canAsk()) {
        return DialogAnswer::NoToAll;
    }
    // The file that the question is about is the one the progress line names.
    m_terminal.showProgress(m_caption, true);
    m_terminal.endProgress();
    const std::string question =
        consoleText(text) + std::string(tr(" [y] yes, [n] no, [a] yes to all, [s] no to all: "));
    for (;;) {
        const std::string answer = m_terminal.ask(question);
        if (isYesAnswer(answer)) {
            return DialogAnswer::Yes;
        }
        if (isNoAnswer(answer)) {
            return DialogAnswer::No;
        }
        if (answer == "a" || answer == "A") {
            return DialogAnswer::YesToAll;
        }
        if (answer == "s" || answer == "S") {
            return DialogAnswer::NoToAll;
        }
        if (m_terminal.ended()) {
            return DialogAnswer::Cancel;  // as if the question were closed: passed over
        }
    }
}

}  // namespace plitvane::cli
