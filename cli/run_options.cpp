#include "cli/run_options.h"

#include <getopt.h>

#include <string>
#include <vector>

#include "core/plan/mask_match.h"

namespace plitvane::cli {

namespace {

// Options that have only a long form get codes past every character.
enum LongOnly : int { kOverwrite = 256, kOnCollision };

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

    RunOptions options;
    bool methodGiven = false;
    optind = 0;  // GNU getopt: start afresh
    opterr = 0;  // the messages are ours
    for (;;) {
        int longIndex = -1;
        const int code = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, &longIndex);
        if (code == -1) {
            break;
        }
        const std::string value = optarg != nullptr ? optarg : "";
        switch (code) {
            case 'r':
            case 'c': {
                const ActionMode mode = code == 'r' ? ActionMode::Rename : ActionMode::Copy;
                if (methodGiven && options.mode != mode) {
                    error = "--rename and --copy exclude each other";
                    return std::nullopt;
                }
                methodGiven = true;
                options.mode = mode;
                break;
            }
            case 'T':
                options.translit = true;
                break;
            case 'N':
                options.numbers = true;
                break;
            case 't':
                options.destination = value;
                break;
            case 'f':
                if (MaskSet(value).empty()) {
                    error = "--filter takes masks such as \"*.jpg; *.png\", not \"" + value + "\"";
                    return std::nullopt;
                }
                options.filter = value;
                break;
            case 'y':
                options.yes = true;
                break;
            case 'n':
                options.dryRun = true;
                break;
            case '0':
                options.nullSeparated = true;
                break;
            case 'h':
                options.help = true;
                break;
            case 'V':
                options.version = true;
                break;
            case kOverwrite:
                if (const auto policy = overwritePolicy(value)) {
                    options.overwrite = *policy;
                    break;
                }
                error = "--overwrite takes ask, yes or no, not " + value;
                return std::nullopt;
            case kOnCollision:
                if (const auto rule = collisionRule(value)) {
                    options.collisions = *rule;
                    break;
                }
                error = "--on-collision takes report or suffix, not " + value;
                return std::nullopt;
            case ':':
                error = std::string("option ") + argv[optind - 1] + " needs a value";
                return std::nullopt;
            default: {
                const std::string given = argv[optind - 1];
                error = "unknown option " +
                        (optopt != 0 ? std::string("-") + static_cast<char>(optopt) : given);
                return std::nullopt;
            }
        }
    }
    if (options.help || options.version) {
        return options;
    }
    if (options.nullSeparated && !options.dryRun) {
        error = "-0 (--null) goes only with --dry-run";
        return std::nullopt;
    }
    if (optind >= argc) {
        error = "no folder given";
        return std::nullopt;
    }
    if (optind + 1 < argc) {
        error = std::string("more than one folder given: ") + argv[optind + 1];
        return std::nullopt;
    }
    options.folder = argv[optind];
    return options;
}

}  // namespace plitvane::cli
