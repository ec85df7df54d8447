#include "core/plan/run_plan.h"

#include <gtest/gtest.h>

#include "scenario_name.h"

namespace plitvane {
namespace {

using test::PrintTo;
using Entries = std::vector<std::pair<std::string, EntryKind>>;
using Lines = std::vector<std::string>;

constexpr NameOptions kTranslit{.numbering = false, .transliteration = true};
constexpr NameOptions kNumbers{.numbering = true, .transliteration = false};

struct Where {
    bool inPlace = true;       // the target is the source folder, which holds the listed names
    bool ignoresCase = false;  // the target's file system compares names without case
    std::size_t nameMax = 255;
    Entries others = {};  // entries of the target besides the listed names
    NameSystem system = NameSystem::Posix;
    std::error_code unwritable = {};        // why no name can be made in the target
    std::error_code sourceUnwritable = {};  // why no name can be taken from the source
};

struct PlanCase {
    const char* scenario;
    Lines listed;
    NameOptions options;
    Transfer transfer;
    Where where;
    Lines expected;  // "NEW STATE [other]" per listed file, in list order
    Lines steps;     // "take 1", ..., in the order of the run
    CollisionRule collisions = CollisionRule::Report;
};

TargetFolder targetFor(const Where& where, const Lines& listed) {
    TargetFolder target({.comparison = NameComparison(where.ignoresCase),
                         .nameMax = where.nameMax,
                         .isSourceFolder = where.inPlace,
                         .system = where.system,
                         .unwritable = where.unwritable,
                         .sourceUnwritable = where.sourceUnwritable});
    if (where.inPlace) {
        for (const std::string& name : listed) {
            target.add(name, EntryKind::File);
        }
    }
    for (const auto& [name, kind] : where.others) {
        target.add(name, kind);
    }
    target.seal();
    return target;
}

Lines describe(const RunPlan& plan) {
    Lines lines;
    for (std::size_t i = 0; i < plan.files.size(); ++i) {
        const PlannedFile& file = plan.files[i];
        std::string line = std::string(plan.newName(i)) + " " + planStateName(file.state);
        if (file.other != kNoFile) {
            line += " " + std::to_string(file.other);
        }
        lines.push_back(line);
    }
    return lines;
}

Lines stepsOf(const RunPlan& plan) {
    Lines lines;
    for (const std::int32_t file : plan.order) {
        lines.push_back("take " + std::to_string(file));
    }
    return lines;
}

std::vector<std::string_view> views(const Lines& names) {
    return {names.begin(), names.end()};
}

class RunPlanStates : public ::testing::TestWithParam<PlanCase> {};

TEST_P(RunPlanStates, EachFileGetsItsNameStateAndTurn) {
    const PlanCase& c = GetParam();
    const TargetFolder target = targetFor(c.where, c.listed);
    const std::vector<std::string_view> listed = views(c.listed);
    const RunPlan plan = planRun({.listed = listed,
                                  .options = c.options,
                                  .transfer = c.transfer,
                                  .collisions = c.collisions},
                                 target);
    EXPECT_EQ(describe(plan), c.expected);
    EXPECT_EQ(stepsOf(plan), c.steps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunPlanStates,
    ::testing::Values(
        PlanCase{"three_names_to_one_first_takes_it",
                 {"Елка.txt", "Ёлка.txt", "Элка.txt"},
                 kTranslit,
                 Transfer::Move,
                 {},
                 {"elka.txt ok", "elka.txt collision 0", "elka.txt collision 0"},
                 {"take 0", "take 1", "take 2"}},
        PlanCase{"three_names_to_one_held_by_another_file_all_ask",
                 {"Елка.txt", "Ёлка.txt", "Элка.txt"},
                 kTranslit,
                 Transfer::Copy,
                 {.inPlace = false, .others = {{"elka.txt", EntryKind::File}}},
                 {"elka.txt exists", "elka.txt exists", "elka.txt exists"},
                 {"take 0", "take 1", "take 2"}},
        PlanCase{"suffix_skips_names_in_the_target_and_in_the_plan",
                 {"elka-3.txt", "Елка.txt", "Ёлка.txt", "Элка.txt"},
                 kTranslit,
                 Transfer::Move,
                 {.others = {{"elka-2.txt", EntryKind::File}}},
                 {"elka-3.txt unchanged", "elka.txt ok", "elka-4.txt ok", "elka-5.txt ok"},
                 {"take 0", "take 1", "take 2", "take 3"},
                 CollisionRule::Suffix},
        // Where case is ignored, "ELKA.txt" holds "elka.txt" and "ELKA-2.txt" holds
        // "elka-2.txt"; the suffixed name is looked up by its own key, and is free.
        PlanCase{"suffix_ignoring_case_skips_names_of_another_case",
                 {"Елка.txt", "Ёлка.txt"},
                 kTranslit,
                 Transfer::Copy,
                 {.inPlace = false,
                  .ignoresCase = true,
                  .others = {{"ELKA.txt", EntryKind::File}, {"ELKA-2.txt", EntryKind::File}}},
                 {"elka.txt exists", "elka-3.txt ok"},
                 {"take 0", "take 1"},
                 CollisionRule::Suffix},
        // A listed file that keeps its name holds it: the files that want it are the later
        // ones, and none asks to replace it.
        PlanCase{"suffix_leaves_a_listed_file_that_keeps_its_name",
                 {"kot.txt", "Кот.txt", "КОТ.txt"},
                 kTranslit,
                 Transfer::Move,
                 {},
                 {"kot.txt unchanged", "kot-2.txt ok", "kot-3.txt ok"},
                 {"take 0", "take 1", "take 2"},
                 CollisionRule::Suffix},
        // A move out of a folder that names cannot leave fails every file that would move,
        // before the start; a copy out of it goes.
        PlanCase{"a_move_out_of_a_read_only_source",
                 {"Ёлка.txt", "notes.txt"},
                 kTranslit,
                 Transfer::Move,
                 {.inPlace = false,
                  .sourceUnwritable = make_error_code(std::errc::read_only_file_system)},
                 {"elka.txt unwritable", "notes.txt unwritable"},
                 {"take 0", "take 1"}},
        PlanCase{"a_copy_out_of_a_read_only_source",
                 {"Ёлка.txt"},
                 kTranslit,
                 Transfer::Copy,
                 {.inPlace = false,
                  .sourceUnwritable = make_error_code(std::errc::read_only_file_system)},
                 {"elka.txt ok"},
                 {"take 0"}},
        PlanCase{"without_suffixes_a_listed_file_that_keeps_its_name_is_asked_about",
                 {"kot.txt", "Кот.txt", "КОТ.txt"},
                 kTranslit,
                 Transfer::Move,
                 {},
                 {"kot.txt unchanged", "kot.txt exists 0", "kot.txt exists 0"},
                 {"take 0", "take 1", "take 2"}},
        PlanCase{"empty_hidden_and_kept_dot_names",
                 {"---", "!!!.txt", "ъ.txt", ".htaccess"},
                 kTranslit,
                 Transfer::Move,
                 {},
                 {" empty", ".txt hidden", ".txt hidden", ".htaccess unchanged"},
                 {"take 0", "take 1", "take 2", "take 3"}},
        PlanCase{"too_long_before_folder_and_unchanged",
                 {"Щука.txt", "Щ.txt", "abcdefghij.txt"},
                 kTranslit,
                 Transfer::Move,
                 {.nameMax = 8, .others = {{"sch.txt", EntryKind::Folder}}},
                 {"schuka.txt too-long", "sch.txt folder", "abcdefghij.txt too-long"},
                 {"take 0", "take 1", "take 2"}},
        // Windows refuses device names with any extension and names ending in a dot or space;
        // a dot hides nothing there, and its limit counts UTF-16 units, not bytes.
        PlanCase{"windows_refuses_device_names_and_trailing_dots",
                 {"Нул.txt", "Ком1.log", "Кон", "ъ.txt", "комп.txt", "а.", "Щука.txt"},
                 kTranslit,
                 Transfer::Move,
                 {.ignoresCase = true, .nameMax = 10, .system = NameSystem::Windows},
                 {"nul.txt invalid", "kom1.log ok", "kon ok", ".txt ok", "komp.txt ok",
                  "a. invalid", "schuka.txt ok"},
                 {"take 0", "take 1", "take 2", "take 3", "take 4", "take 5", "take 6"}},
        PlanCase{
            "windows_counts_utf16_units_and_refuses_reserved_characters",
            {"Фотография.jpg", "a?b.txt", "COM3 .txt", "lpt9", "x.txt"},
            {.numbering = false, .transliteration = false},
            Transfer::Copy,
            {.inPlace = false, .ignoresCase = true, .nameMax = 14, .system = NameSystem::Windows},
            {"Фотография.jpg ok", "a?b.txt invalid", "COM3 .txt invalid", "lpt9 invalid",
             "x.txt ok"},
            {"take 0", "take 1", "take 2", "take 3", "take 4"}},
        // Numbering "0" gives "1 0", a listed file that moves on to "2 1 0": it goes first.
        PlanCase{"a_chain_moves_the_holder_first",
                 {"0", "1 0"},
                 kNumbers,
                 Transfer::Move,
                 {},
                 {"1 0 ok 1", "2 1 0 ok"},
                 {"take 1", "take 0"}},
        PlanCase{"a_file_that_keeps_its_name_holds_it",
                 {"a b.txt", "a-b.txt"},
                 kTranslit,
                 Transfer::Move,
                 {},
                 {"a-b.txt exists 1", "a-b.txt unchanged"},
                 {"take 1", "take 0"}},
        // Copies leave the listed files where they are: they hold their names.
        PlanCase{"copies_in_place_meet_the_listed_files",
                 {"0", "1 0"},
                 kNumbers,
                 Transfer::Copy,
                 {},
                 {"1 0 exists", "2 1 0 ok"},
                 {"take 0", "take 1"}},
        // A later file that wants a name another listed file leaves: a collision with the
        // first that wants it, not a question.
        // "-a.txt" moves on to "a.txt" and leaves its name to "ъ-а.txt" (which gives "-a.txt"),
        // the first that wants it; "ь-а.txt", which wants it too, collides with that one.
        PlanCase{"a_later_claimer_of_a_left_name_collides",
                 {"-a.txt", "ъ-а.txt", "ь-а.txt"},
                 kTranslit,
                 Transfer::Move,
                 {},
                 {"a.txt ok", "-a.txt ok 0", "-a.txt collision 1"},
                 {"take 0", "take 1", "take 2"}},
        PlanCase{"case_insensitive_target_finds_other_case",
                 {"Ёж.txt", "Photo.JPG"},
                 kTranslit,
                 Transfer::Copy,
                 {.inPlace = false, .ignoresCase = true, .others = {{"EZH.TXT", EntryKind::File}}},
                 {"ezh.txt exists", "photo.JPG ok"},
                 {"take 0", "take 1"}},
        PlanCase{"case_sensitive_target_does_not",
                 {"Ёж.txt"},
                 kTranslit,
                 Transfer::Copy,
                 {.inPlace = false, .others = {{"EZH.TXT", EntryKind::File}}},
                 {"ezh.txt ok"},
                 {"take 0"}},
        PlanCase{"case_insensitive_collision_between_two_new_names",
                 {"Foto.JPG", "Фото.jpg"},
                 kTranslit,
                 Transfer::Copy,
                 {.inPlace = false, .ignoresCase = true},
                 {"foto.JPG ok", "foto.jpg collision 0"},
                 {"take 0", "take 1"}},
        PlanCase{"the_same_two_names_on_a_case_sensitive_target",
                 {"Foto.JPG", "Фото.jpg"},
                 kTranslit,
                 Transfer::Copy,
                 {.inPlace = false},
                 {"foto.JPG ok", "foto.jpg ok"},
                 {"take 0", "take 1"}},
        // In place on a case-insensitive folder: a change of case alone is a move of the
        // file to its own name; a copy there would be the file itself.
        PlanCase{"case_only_rename_in_place",
                 {"Photo.jpg"},
                 kTranslit,
                 Transfer::Move,
                 {.ignoresCase = true},
                 {"photo.jpg ok"},
                 {"take 0"}},
        PlanCase{"case_only_copy_in_place_is_unchanged",
                 {"Photo.jpg"},
                 kTranslit,
                 Transfer::Copy,
                 {.ignoresCase = true},
                 {"photo.jpg unchanged"},
                 {"take 0"}}),
    test::ScenarioName());

// The name rules never make a cycle (new names grow or become slugs), so the cycle is given as
// names: a, b and c each want the next one's name. None of them can go first: each fails.
TEST(RunPlan, ACycleIsACollisionWithTheFileAtEachName) {
    const Lines listed{"a", "b", "c", "d", "e"};
    const TargetFolder target = targetFor({}, listed);
    const RunPlan plan =
        planNewNames({.listed = views(listed), .options = {}}, {"b", "c", "a", "a", "f"}, target);
    EXPECT_EQ(describe(plan),
              (Lines{"b collision 1", "c collision 2", "a collision 0", "a collision 2", "f ok"}));
    EXPECT_EQ(stepsOf(plan), (Lines{"take 0", "take 1", "take 2", "take 3", "take 4"}));
}

TEST(RunPlan, ALongChainIsOrderedWithoutRecursion) {
    // "k" wants "k+1": the last file must go first, all the way down.
    constexpr int kFiles = 200000;
    Lines listed;
    Lines newNames;
    for (int i = 0; i < kFiles; ++i) {
        listed.push_back(std::to_string(i));
        newNames.push_back(std::to_string(i + 1));
    }
    const TargetFolder target = targetFor({}, listed);
    const RunPlan plan = planNewNames({.listed = views(listed), .options = {}}, newNames, target);
    ASSERT_EQ(plan.order.size(), static_cast<std::size_t>(kFiles));
    EXPECT_EQ(plan.order.front(), kFiles - 1);
    EXPECT_EQ(plan.order.back(), 0);
    EXPECT_FALSE(plan.hasFailure());
}

}  // namespace
}  // namespace plitvane
