#include "platform/windows/command_line_windows.h"

namespace plitvane {

namespace {

bool isBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

// The program's name: up to its closing quote, or up to white space; no escapes.
std::size_t programNameEnd(std::wstring_view line, std::wstring& name) {
    std::size_t at = 0;
    if (!line.empty() && line.front() == L'"') {
        const std::size_t close = line.find(L'"', 1);
        name = line.substr(1, close == std::wstring_view::npos ? close : close - 1);
        return close == std::wstring_view::npos ? line.size() : close + 1;
    }
    while (at < line.size() && !isBlank(line[at])) {
        ++at;
    }
    name = line.substr(0, at);
    return at;
}

// Splits the arguments after the program's name.
class ArgumentSplitter {
  public:
    explicit ArgumentSplitter(std::wstring_view line) : m_line(line) {}

    void splitFrom(std::size_t at, std::vector<std::wstring>& arguments) {
        m_at = at;
        while (true) {
            while (m_at < m_line.size() && isBlank(m_line[m_at])) {
                ++m_at;
            }
            if (m_at == m_line.size()) {
                return;
            }
            arguments.push_back(nextArgument());
        }
    }

  private:
    std::wstring nextArgument() {
        std::wstring argument;
        bool quoted = false;
        while (m_at < m_line.size() && (quoted || !isBlank(m_line[m_at]))) {
            const wchar_t c = m_line[m_at];
            if (c == L'\\') {
                takeBackslashes(argument);
            } else if (c == L'"') {
                quoted = takeQuotes(argument, quoted);
            } else {
                argument += c;
                ++m_at;
            }
        }
        return argument;
    }

    // A run of backslashes: as they are, unless a quote follows; then half of them, and an odd
    // one makes that quote a literal one.
    void takeBackslashes(std::wstring& argument) {
        const std::size_t start = m_at;
        while (m_at < m_line.size() && m_line[m_at] == L'\\') {
            ++m_at;
        }
        const std::size_t count = m_at - start;
        if (m_at == m_line.size() || m_line[m_at] != L'"') {
            argument.append(count, L'\\');
            return;
        }
        argument.append(count / 2, L'\\');
        if (count % 2 == 1) {
            argument += L'"';
            ++m_at;
        }
    }

    // A run of quotes that no backslash escaped: each opens or closes the quoting, but a quote
    // right after a closing one is a literal quote, and the quoting stays closed.
    bool takeQuotes(std::wstring& argument, bool quoted) {
        int state = quoted ? 1 : 0;  // 0 outside, 1 inside, 2 just closed
        while (m_at < m_line.size() && m_line[m_at] == L'"') {
            ++m_at;
            if (++state == 3) {
                argument += L'"';
                state = 0;
            }
        }
        return state == 1;
    }

    std::wstring_view m_line;
    std::size_t m_at = 0;
};

}  // namespace

std::vector<std::wstring> splitCommandLine(std::wstring_view line) {
    std::vector<std::wstring> arguments(1);
    const std::size_t nameEnd = programNameEnd(line, arguments.front());
    ArgumentSplitter(line).splitFrom(nameEnd, arguments);
    return arguments;
}

}  // namespace plitvane
