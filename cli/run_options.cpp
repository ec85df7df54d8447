#include "cli/run_options.h"

#include <getopt.h>

#include <string>
#include <vector>

#include "cli/console_language.h"
#include "cli/translit_options.h"
#include "core/plan/mask_match.h"

namespace plitvane::cli {

namespace {

// Options that have only a long form get codes past every character.
enum LongOnly : int { kOverwrite = 256, kOnCollision, kScheme, kStyle };

constexpr const char* kShortOptions = ":hVyn0t:f:rcTN";

const struct option kLongOptions[] = {
    {"rename", no_argument, nullptr, 'r'},
    {"copy", no_argument, nullptr, 'c'},
    {"translit", no_argument, nullptr, 'T'},
    {"number", no_argument, nullptr, 'N'},
    {"to", required_argument, nullptr, 't'},
    {"filter", required_argument, nullptr, 'f'},
    {"yes", no_argument, nullptr, 'y'},
    {"overwrite", required_argument, nullptr, kOverwrite},
    {"on-collision", required_argument, nullptr, kOnCollision},
    {"scheme", required_argument, nullptr, kScheme},
    {"style", required_argument, nullptr, kStyle},
    {"dry-run", no_argument, nullptr, 'n'},
    {"null", no_argument, nullptr, '0'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

std::optional<OverwritePolicy> overwritePolicy(std::string_view value) {
    if (value == "ask") {
        return OverwritePolicy::Ask;
    }
    if (value == "yes") {
        return OverwritePolicy::Yes;
    }
    if (value == "no") {
        return OverwritePolicy::No;
    }
    return std::nullopt;
}

std::optional<CollisionRule> collisionRule(std::string_view value) {
    if (value == "report") {
        return CollisionRule::Report;
    }
    if (value == "suffix") {
        return CollisionRule::Suffix;
    }
    return std::nullopt;
}

// The options as far as they are read.
struct Parsing {
    RunOptions options;
    bool methodGiven = false;
};

// --rename or --copy; the two exclude each other.
std::string takeMethod(ActionMode mode, Parsing& parsing) {
    if (parsing.methodGiven && parsing.options.mode != mode) {
        return std::string(tr("--rename and --copy exclude each other"));
    }
    parsing.methodGiven = true;
    parsing.options.mode = mode;
    return {};
}

// An option that takes a value; what is wrong with the value, empty where it does.
std::string takeValue(int code, const std::string& value, RunOptions& options) {
    switch (code) {
        case 't':
            options.destination = value;
            return {};
        case 'f':
            if (MaskSet(value).empty()) {
                return fillIn(tr("--filter takes masks such as \"*.jpg; *.png\", not \"%1\""),
                              {value});
            }
            options.filter = value;
            return {};
        case kScheme:
            return takeScheme(value, options.translitChoice);
        case kStyle:
            return takeStyle(value, options.translitChoice);
        case kOverwrite:
            if (const auto policy = overwritePolicy(value)) {
                options.overwrite = *policy;
                return {};
            }
            return fillIn(tr("--overwrite takes ask, yes or no, not %1"), {value});
        default:
            if (const auto rule = collisionRule(value)) {
                options.collisions = *rule;
                return {};
            }
            return fillIn(tr("--on-collision takes report or suffix, not %1"), {value});
    }
}

// Takes one option that getopt_long gave; says what is wrong, empty where nothing is. `argv`
// names what was given, for the messages.
std::string takeOption(int code, const std::string& value, const std::vector<char*>& argv,
                       Parsing& parsing) {
    RunOptions& options = parsing.options;
    switch (code) {
        case 'r':
        case 'c':
            return takeMethod(code == 'r' ? ActionMode::Rename : ActionMode::Copy, parsing);
        case 'T':
            options.translit = true;
            return {};
        case 'N':
            options.numbers = true;
            return {};
        case 'y':
            options.yes = true;
            return {};
        case 'n':
            options.dryRun = true;
            return {};
        case '0':
            options.nullSeparated = true;
            return {};
        case 'h':
            options.help = true;
            return {};
        case 'V':
            options.version = true;
            return {};
        case 't':
        case 'f':
        case kOverwrite:
        case kOnCollision:
        case kScheme:
        case kStyle:
            return takeValue(code, value, options);
        case ':':
            return fillIn(tr("option %1 needs a value"), {argv[optind - 1]});
        default:
            return fillIn(tr("unknown option %1"),
                          {optopt != 0 ? std::string("-") + static_cast<char>(optopt)
                                       : std::string(argv[optind - 1])});
    }
}

// What follows the options: the one folder, and only with options that go together.
std::string takeFolder(int argc, const std::vector<char*>& argv, RunOptions& options) {
    if (options.nullSeparated && !options.dryRun) {
        return std::string(tr("-0 (--null) goes only with --dry-run"));
    }
    if (optind >= argc) {
        return std::string(tr("no folder given"));
    }
    if (optind + 1 < argc) {
        return fillIn(tr("more than one folder given: %1"), {argv[optind + 1]});
    }
    options.folder = argv[optind];
    return {};
}

}  // namespace

std::optional<RunOptions> parseRunOptions(std::span<const std::string_view> args,
                                          std::string& error) {
    // getopt_long wants argv: copies of the arguments, with a program name in front.
    std::vector<std::string> storage{"run"};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : storage) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const int argc = static_cast<int>(storage.size());

    Parsing parsing;
    optind = 0;  // GNU getopt: start afresh
    opterr = 0;  // the messages are ours
    for (;;) {
        int longIndex = -1;
        const int code = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, &longIndex);
        if (code == -1) {
            break;
        }
        error = takeOption(code, optarg != nullptr ? optarg : "", argv, parsing);
        if (!error.empty()) {
            return std::nullopt;
        }
    }
    if (parsing.options.help || parsing.options.version) {
        return parsing.options;
    }
    error = takeFolder(argc, argv, parsing.options);
    if (!error.empty()) {
        return std::nullopt;
    }
    return parsing.options;
}

}  // namespace plitvane::cli
