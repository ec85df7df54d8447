#include "cli/run_options.h"

#include <getopt.h>

#include <charconv>

#include <string>
#include <vector>

#include "cli/console_language.h"
#include "cli/translit_options.h"
#include "core/plan/mask_match.h"
#include "core/run/run_actions.h"

namespace plitvane::cli {

namespace {

// Options that have only a long form get codes past every character.
enum LongOnly : int {
    kOverwrite = 256,
    kOnCollision,
    kScheme,
    kStyle,
    kOrder,
    kReverse,
    kStart,
    kStep,
    kWidth,
};

// The largest first number and step: nine digits, as the widest width.
constexpr std::int64_t kMaxNumberStart = 999'999'999;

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
    {"order", required_argument, nullptr, kOrder},
    {"reverse", no_argument, nullptr, kReverse},
    {"start", required_argument, nullptr, kStart},
    {"step", required_argument, nullptr, kStep},
    {"width", required_argument, nullptr, kWidth},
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

// A whole number from `least` to `most`, as the option's value.
std::optional<std::int64_t> boundedNumber(const std::string& value, std::int64_t least,
                                          std::int64_t most) {
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || number < least ||
        number > most) {
        return std::nullopt;
    }
    return number;
}

// --order, --start, --step, --width; what is wrong with the value, empty where nothing is.
std::string takeNumbering(int code, const std::string& value, NumberingChoice& numbers) {
    switch (code) {
        case kOrder:
            if (const auto order = orderByKey(value)) {
                numbers.order = *order;
                return {};
            }
            return fillIn(tr("--order takes name, mtime, size or taken, not %1"), {value});
        case kStart:
            if (const auto start = boundedNumber(value, 0, kMaxNumberStart)) {
                numbers.start = *start;
                return {};
            }
            return fillIn(tr("--start takes a number from 0 to 999999999, not %1"), {value});
        case kStep:
            if (const auto step = boundedNumber(value, 1, kMaxNumberStart)) {
                numbers.step = *step;
                return {};
            }
            return fillIn(tr("--step takes a number from 1 to 999999999, not %1"), {value});
        default:
            if (const auto width = boundedNumber(value, 1, kMaxNumberWidth)) {
                numbers.width = static_cast<int>(*width);
                return {};
            }
            return fillIn(tr("--width takes a number from 1 to 9, not %1"), {value});
    }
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
        case kOrder:
        case kStart:
        case kStep:
        case kWidth:
            return takeNumbering(code, value, options.numberingChoice);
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
        case kReverse:
            options.numberingChoice.reverse = true;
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
        case kOrder:
        case kStart:
        case kStep:
        case kWidth:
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
