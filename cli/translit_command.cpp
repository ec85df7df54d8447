#include "cli/translit_command.h"

#include <cstdio>
#include <string>

#include "cli/console_language.h"
#include "cli/output.h"
#include "cli/usage.h"
#include "names/translit.h"

namespace plitvane::cli {

namespace {

// Lines end in LF; a last line without one still counts, so an empty input gives no line.
void translitStandardInput() {
    std::string line;
    int c;
    bool pending = false;
    while ((c = std::getc(stdin)) != EOF) {
        if (c == '\n') {
            printLine(Translit(line));
            line.clear();
            pending = false;
        } else {
            line += static_cast<char>(c);
            pending = true;
        }
    }
    if (pending) {
        printLine(Translit(line));
    }
}

}  // namespace

int runTranslitCommand(std::span<const std::string_view> args) {
    std::size_t first = 0;
    // Options end at "--" or at the first text.
    for (; first < args.size(); ++first) {
        const std::string_view arg = args[first];
        if (arg == "--") {
            ++first;
            break;
        }
        if (arg == "--help") {
            printUsage(stdout);
            return 0;
        }
        if (arg.size() > 1 && arg.front() == '-') {
            return usageError(fillIn(tr("unknown option %1"), {arg}));
        }
        break;
    }
    const auto texts = args.subspan(first);
    if (texts.empty()) {
        translitStandardInput();
    }
    for (const std::string_view text : texts) {
        printLine(Translit(text));
    }
    return 0;  // output that was lost is told where every command's is
}

}  // namespace plitvane::cli
