#include "cli/run_options.h"

namespace plitvane::cli {

namespace {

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
    RunOptions options;
    bool methodGiven = false;
    bool optionsEnded = false;
    std::optional<std::string> folder;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::optional<std::string_view> inlineValue;
        if (!optionsEnded && arg.starts_with("--") && arg.find('=') != std::string_view::npos) {
            inlineValue = arg.substr(arg.find('=') + 1);
            arg = arg.substr(0, arg.find('='));
        }
        // The value of an option that takes one: after "=" or as the next argument.
        auto value = [&]() -> std::optional<std::string_view> {
            if (inlineValue) {
                return inlineValue;
            }
            if (i + 1 < args.size()) {
                return args[++i];
            }
            error = "option " + std::string(arg) + " needs a value";
            return std::nullopt;
        };
        const bool takesNoValue = !inlineValue;
        if (optionsEnded || !arg.starts_with("-") || arg == "-") {
            if (folder) {
                error = "more than one folder given: " + std::string(arg);
                return std::nullopt;
            }
            folder = std::string(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if ((arg == "--rename" || arg == "--copy") && takesNoValue) {
            const ActionMode mode = arg == "--rename" ? ActionMode::Rename : ActionMode::Copy;
            if (methodGiven && options.mode != mode) {
                error = "--rename and --copy exclude each other";
                return std::nullopt;
            }
            methodGiven = true;
            options.mode = mode;
        } else if (arg == "--translit" && takesNoValue) {
            options.translit = true;
        } else if (arg == "--number" && takesNoValue) {
            options.numbers = true;
        } else if (arg == "--yes" && takesNoValue) {
            options.yes = true;
        } else if (arg == "--dry-run" && takesNoValue) {
            options.dryRun = true;
        } else if ((arg == "--null" || arg == "-0") && takesNoValue) {
            options.nullSeparated = true;
        } else if (arg == "--help" && takesNoValue) {
            options.help = true;
        } else if (arg == "--to") {
            const auto dir = value();
            if (!dir) {
                return std::nullopt;
            }
            options.destination = std::string(*dir);
        } else if (arg == "--filter") {
            const auto masks = value();
            if (!masks) {
                return std::nullopt;
            }
            options.filter = std::string(*masks);
        } else if (arg == "--overwrite") {
            const auto policyText = value();
            if (!policyText) {
                return std::nullopt;
            }
            const auto policy = overwritePolicy(*policyText);
            if (!policy) {
                error = "--overwrite takes ask, yes or no, not " + std::string(*policyText);
                return std::nullopt;
            }
            options.overwrite = *policy;
        } else if (arg == "--on-collision") {
            const auto ruleText = value();
            if (!ruleText) {
                return std::nullopt;
            }
            const auto rule = collisionRule(*ruleText);
            if (!rule) {
                error = "--on-collision takes report or suffix, not " + std::string(*ruleText);
                return std::nullopt;
            }
            options.collisions = *rule;
        } else {
            error = "unknown option " + std::string(args[i]);
            return std::nullopt;
        }
    }
    if (options.help) {
        return options;
    }
    if (!folder) {
        error = "no folder given";
        return std::nullopt;
    }
    options.folder = *folder;
    return options;
}

}  // namespace plitvane::cli
