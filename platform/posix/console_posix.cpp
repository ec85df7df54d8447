#include "platform/console.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/posix/stop_signal_posix.h"

namespace plitvane {

namespace {

// What a standard stream holds back. Its bytes are written here, not by stdio, so that a write
// that waits on a full pipe nobody reads ends at a request to stop: a run must stop within a
// second of a signal, whatever its output does.
struct StreamOutput {
    int fd;
    std::string pending = {};
    int error = 0;  // the errno that ended the output; no byte is written after it
};

// The standard streams are the process's: so is what they hold back.
StreamOutput& outputOf(std::FILE* stream) {
    static StreamOutput standardOutput{STDOUT_FILENO};
    static StreamOutput standardError{STDERR_FILENO};
    return stream == stderr ? standardError : standardOutput;
}

constexpr std::size_t kHeldBack = std::size_t{64} * 1024;
constexpr auto kGraceAfterStop = std::chrono::seconds(1);

// Writes what the stream holds back in pieces that a pipe with room takes without waiting,
// each once the output can take it. Until a stop is asked for, it waits as long as the output
// does; then it has a second, and gives up.
void flush(StreamOutput& output) {
    using Clock = std::chrono::steady_clock;
    std::string_view bytes = output.pending;
    std::optional<Clock::time_point> deadline;
    const int wake = stopWakeDescriptor();
    while (!bytes.empty() && output.error == 0) {
        if (!deadline && stopSignalCame()) {
            deadline = Clock::now() + kGraceAfterStop;
        }
        int timeout = -1;
        if (deadline) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now());
            timeout = static_cast<int>(std::max<long long>(left.count(), 0));
        }
        pollfd waits[2] = {{output.fd, POLLOUT, 0}, {wake, POLLIN, 0}};
        const int ready = poll(waits, !deadline && wake >= 0 ? 2 : 1, timeout);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            output.error = ready == 0 ? ECANCELED : errno;  // given up after a stop
            break;
        }
        if (waits[0].revents == 0) {
            continue;  // woken by the stop: the next round has a deadline
        }
        const ssize_t put =
            ::write(output.fd, bytes.data(), std::min<std::size_t>(bytes.size(), PIPE_BUF));
        if (put < 0 && errno != EINTR && errno != EAGAIN) {
            output.error = errno;
        }
        bytes.remove_prefix(put > 0 ? static_cast<std::size_t>(put) : 0);
    }
    output.pending.clear();
}

}  // namespace

std::vector<std::string> commandArguments(int argc, char** argv) {
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

void prepareStandardStreams() {}

void keepGoingWhenOutputCloses() {
    std::signal(SIGPIPE, SIG_IGN);
}

void writeText(std::FILE* stream, std::string_view text) {
    StreamOutput& output = outputOf(stream);
    if (output.error != 0) {
        return;
    }
    std::fflush(stream);  // what stdio holds goes first
    output.pending += text;
    // A terminal shows each line as it comes; elsewhere lines go out in large pieces.
    static const bool toTerminal = outputIsTerminal();
    if (stream == stderr || toTerminal || output.pending.size() >= kHeldBack) {
        flush(output);
    }
}

// POSIX systems write bytes: UTF-8 text is its bytes.
void writeBytes(std::FILE* stream, std::string_view bytes) {
    writeText(stream, bytes);
}

bool outputIsTerminal() {
    return isatty(STDOUT_FILENO) == 1;
}

LocaleSettings userLocaleSettings() {
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value != nullptr ? value : "");
    };
    // Where none of the three is set, the locale is "C": systemLanguage stays empty.
    return {.languageList = variable("LANGUAGE"),
            .lcAll = variable("LC_ALL"),
            .lcMessages = variable("LC_MESSAGES"),
            .lang = variable("LANG"),
            .systemLanguage = {}};
}

std::error_code finishStandardOutput() {
    StreamOutput& output = outputOf(stdout);
    flush(output);
    if (output.error == 0 && std::fflush(stdout) != 0) {
        output.error = errno;
    }
    return output.error == 0 ? std::error_code()
                             : std::error_code(output.error, std::generic_category());
}

}  // namespace plitvane
