#include "cli/translit_command.h"

#include <cstdio>
#include <string>

#include "cli/console_language.h"
#include "cli/output.h"
#include "cli/translit_options.h"
#include "cli/usage.h"
#include "names/translit_scheme.h"

namespace plitvane::cli {

namespace {

// Lines end in LF; a last line without one still counts, so an empty input gives no line.
void translitStandardInput(TranslitChoice choice) {
    std::string line;
    int c;
    bool pending = false;
    while ((c = std::getc(stdin)) != EOF) {
        if (c == '\n') {
            printLine(Translit(line, choice));
            line.clear();
            pending = false;
        } else {
            line += static_cast<char>(c);
            pending = true;
        }
    }
    if (pending) {
        printLine(Translit(line, choice));
    }
}

// "--scheme NAME", "--scheme=NAME" and the same for --style, at `args[i]`: takes it and says
// how many arguments it held (0 where it is no such option), or what is wrong.
struct ChoiceOption {
    std::size_t taken = 0;
    std::string error;
};

ChoiceOption takeChoiceOption(std::span<const std::string_view> args, std::size_t i,
                              TranslitChoice& choice) {
    for (const auto& [name, take] :
         {std::pair{std::string_view("--scheme"), &takeScheme}, {"--style", &takeStyle}}) {
        const std::string_view arg = args[i];
        if (arg == name) {
            if (i + 1 >= args.size()) {
                return {1, fillIn(tr("option %1 needs a value"), {name})};
            }
            return {2, take(std::string(args[i + 1]), choice)};
        }
        if (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=') {
            return {1, take(std::string(arg.substr(name.size() + 1)), choice)};
        }
    }
    return {};
}

}  // namespace

int runTranslitCommand(std::span<const std::string_view> args) {
    TranslitChoice choice;
    std::size_t first = 0;
    // Options end at "--" or at the first text.
    while (first < args.size()) {
        const std::string_view arg = args[first];
        if (arg == "--") {
            ++first;
            break;
        }
        if (arg == "--help") {
            printUsage(stdout);
            return 0;
        }
        const ChoiceOption option = takeChoiceOption(args, first, choice);
        if (!option.error.empty()) {
            return usageError(option.error);
        }
        if (option.taken > 0) {
            first += option.taken;
            continue;
        }
        if (arg.size() > 1 && arg.front() == '-') {
            return usageError(fillIn(tr("unknown option %1"), {arg}));
        }
        break;
    }
    const auto texts = args.subspan(first);
    if (texts.empty()) {
        translitStandardInput(choice);
    }
    for (const std::string_view text : texts) {
        printLine(Translit(text, choice));
    }
    return 0;  // output that was lost is told where every command's is
}

int runSchemesCommand(std::span<const std::string_view> args) {
    if (!args.empty()) {
        return usageError(fillIn(tr("%1 takes no arguments: %2"), {"schemes", args.front()}));
    }
    for (const SchemeDescription& scheme : translitSchemes()) {
        printLine(std::string(scheme.key) + '\t' + std::string(tr(scheme.title)) + '\t' +
                  std::string(scheme.example) + " > " +
                  Translit(scheme.example, {scheme.id, TranslitStyle::Name}));
    }
    return 0;
}

}  // namespace plitvane::cli
