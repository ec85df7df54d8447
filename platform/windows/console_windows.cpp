#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>

#include "platform/console.h"
#include "platform/windows/command_line_windows.h"
#include "platform/windows/console_handles.h"
#include "platform/windows/wtf8.h"

namespace plitvane {

std::vector<std::string> commandArguments(int, char**) {
    const std::vector<std::wstring> wide = splitCommandLine(GetCommandLineW());
    std::vector<std::string> arguments;
    for (std::size_t i = 1; i < wide.size(); ++i) {
        arguments.push_back(wtf8FromWide(wide[i]));
    }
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

namespace {

// The code page of output sent to a pipe or a file: the console's, where the program runs in
// one (its input or its error output is the console), as Windows programs write it (what
// `| more` and `type` then read); UTF-8 where it runs in none (another program took all its
// streams), or where PLITVANE_UTF8 asks for it. Asked once: a line is written often.
UINT redirectedCodePage() {
    static const UINT codePage = [] {
        wchar_t value[2];
        const bool utf8Asked = GetEnvironmentVariableW(L"PLITVANE_UTF8", value, 2) != 0 ||
                               GetLastError() != ERROR_ENVVAR_NOT_FOUND;
        const bool inAConsole =
            consoleOf(STD_INPUT_HANDLE) != nullptr || consoleOf(STD_ERROR_HANDLE) != nullptr;
        const UINT console = inAConsole ? GetConsoleOutputCP() : 0;
        return utf8Asked || console == 0 ? static_cast<UINT>(CP_UTF8) : console;
    }();
    return codePage;
}

// UTF-8 (WTF-8) text in `codePage`; a character that it lacks becomes "?".
std::string inCodePage(std::string_view text, UINT codePage) {
    const std::wstring wide = wideFromWtf8(text);
    if (wide.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(std::max(size, 0)), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

}  // namespace

void writeBytes(std::FILE* stream, std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

void writeText(std::FILE* stream, std::string_view text) {
    // Asked once: a line is written often.
    static const HANDLE outputConsole = consoleOf(STD_OUTPUT_HANDLE);
    static const HANDLE errorConsole = consoleOf(STD_ERROR_HANDLE);
    HANDLE console = stream == stderr ? errorConsole : stream == stdout ? outputConsole : nullptr;
    if (console == nullptr) {
        const UINT codePage = redirectedCodePage();
        if (codePage == CP_UTF8) {
            writeBytes(stream, text);  // as it is: a name's lone surrogate too
        } else {
            writeBytes(stream, inCodePage(text, codePage));
        }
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

namespace {

std::string environmentVariable(const wchar_t* name) {
    wchar_t value[256];
    const DWORD length = GetEnvironmentVariableW(name, value, 256);
    return length == 0 || length >= 256 ? std::string() : wtf8FromWide({value, length});
}

}  // namespace

LocaleSettings userLocaleSettings() {
    // The variables first, as gettext reads them on Windows too; then the language that the
    // user's Windows speaks, "ru-RU".
    wchar_t language[LOCALE_NAME_MAX_LENGTH];
    const int length = LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT),
                                        language, LOCALE_NAME_MAX_LENGTH, 0);
    return {.languageList = environmentVariable(L"LANGUAGE"),
            .lcAll = environmentVariable(L"LC_ALL"),
            .lcMessages = environmentVariable(L"LC_MESSAGES"),
            .lang = environmentVariable(L"LANG"),
            .systemLanguage = length > 1
                                  ? wtf8FromWide({language, static_cast<std::size_t>(length - 1)})
                                  : std::string()};
}

std::error_code finishStandardOutput() {
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        return std::error_code(errno != 0 ? errno : EIO, std::generic_category());
    }
    return {};
}

}  // namespace plitvane
