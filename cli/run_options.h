#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/plan/run_plan.h"
#include "core/run/window_port.h"

namespace plitvane::cli {

/// What --overwrite asks for when a target exists.
enum class OverwritePolicy { Ask, Yes, No };

/// The options of `plitvane-cli run`.
struct RunOptions {
    ActionMode mode = ActionMode::None;
    bool translit = false;
    TranslitChoice translitChoice = {};
    NumberingChoice numberingChoice = {};
    bool numbers = false;
    std::optional<std::string> destination;  // --to DIR
    std::string filter = "*.*";
    bool yes = false;
    OverwritePolicy overwrite = OverwritePolicy::Ask;
    bool dryRun = false;
    bool nullSeparated = false;  // --null: the dry run's fields end in NUL bytes
    CollisionRule collisions = CollisionRule::Report;
    bool help = false;
    bool version = false;
    std::string folder;

    /// What shapes the new names, as the plan takes it.
    NameOptions nameOptions() const {
        return {.numbering = numbers,
                .transliteration = translit,
                .translit = translitChoice,
                .numbers = numberingChoice};
    }
};

/// Parses the arguments after "run" with getopt_long: long options and their short forms
/// (-r -c -T -N -t DIR -f MASKS -y -n -0 -h -V), in any order around FOLDER, "--" ending the
/// options. On bad usage returns nothing and sets `error`.
std::optional<RunOptions> parseRunOptions(std::span<const std::string_view> args,
                                          std::string& error);

}  // namespace plitvane::cli
