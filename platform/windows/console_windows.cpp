// windows.h comes first: the shell's header rests on it.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <algorithm>
#include <cerrno>

#include "platform/console.h"
#include "platform/windows/console_handles.h"
#include "platform/windows/wtf8.h"

namespace plitvane {

std::vector<std::string> commandArguments(int, char**) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; wide != nullptr && i < count; ++i) {
        arguments.push_back(wtf8FromWide(wide[i]));
    }
    LocalFree(wide);
    return arguments;
}

void prepareStandardStreams() {
    for (std::FILE* stream : {stdin, stdout, stderr}) {
        _setmode(_fileno(stream), _O_BINARY);
    }
    // The C runtime writes each line to a character device (NUL, a serial line) at once: a
    // long dry run would make a system call a field.
    if (consoleOf(STD_OUTPUT_HANDLE) == nullptr) {
        std::setvbuf(stdout, nullptr, _IOFBF, std::size_t{1} << 16);
    }
}

// Windows has no signal for a closed pipe: the write fails.
void keepGoingWhenOutputCloses() {}

void writeText(std::FILE* stream, std::string_view text) {
    // Asked once: a line is written often.
    static const HANDLE outputConsole = consoleOf(STD_OUTPUT_HANDLE);
    static const HANDLE errorConsole = consoleOf(STD_ERROR_HANDLE);
    HANDLE console = stream == stderr ? errorConsole : stream == stdout ? outputConsole : nullptr;
    if (console == nullptr) {
        std::fwrite(text.data(), 1, text.size(), stream);
        return;
    }
    std::fflush(stream);
    const std::wstring wide = wideFromWtf8(text);
    for (std::size_t done = 0; done < wide.size();) {
        DWORD written = 0;
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
        if (WriteConsoleW(console, wide.data() + done, piece, &written, nullptr) == FALSE ||
            written == 0) {
            return;
        }
        done += written;
    }
}

bool outputIsTerminal() {
    return consoleOf(STD_OUTPUT_HANDLE) != nullptr;
}

std::error_code finishStandardOutput() {
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        return std::error_code(errno != 0 ? errno : EIO, std::generic_category());
    }
    return {};
}

}  // namespace plitvane
