// The file layer as every system must keep it: the same table of moves, copies and replaces on
// each system's folders, every call of each failing in turn through the system's own seam.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/file_functions.h"
#include "core/plan/temporary_name.h"
#include "scenario_name.h"
#include "system_under_test.h"

namespace plitvane {
namespace {

using test::PrintTo;
using Contents = std::map<std::string, std::string>;

enum class Operation {
    Transfer,        // to a free name
    ReplaceKeeping,  // over a file, which goes to the trash
    ReplaceForGood,  // over a file, where no trash can keep it
};

// What the listed file is besides its bytes.
enum class Listed {
    Plain,
    ReadOnly,    // marked read-only
    SecondName,  // a hard link: kSecondName in the source folder is the same file
};

struct LayerCase {
    std::string scenario;
    Operation operation;
    Transfer how;
    bool acrossFileSystems;  // the folders lie on two file systems: a move copies
    Contents source;
    Contents target;
    std::string listed;
    std::string newName;
    Contents sourceAfter;  // where the operation succeeds
    Contents targetAfter;
    Listed listedIs = Listed::Plain;
};

const std::string kSecondName = "второе имя.txt";

// A name of 255 bytes, as long as a name may be on both systems (255 UTF-16 units on Windows).
const std::string kLongestName = std::string(251, 'a') + ".txt";

const LayerCase kCases[] = {
    {"rename",
     Operation::Transfer,
     Transfer::Move,
     false,
     {{"Фото 1.jpg", "one"}, {"other.txt", "stays"}},
     {},
     "Фото 1.jpg",
     "foto-1.jpg",
     {{"other.txt", "stays"}},
     {{"foto-1.jpg", "one"}}},
    {"move_across_file_systems",
     Operation::Transfer,
     Transfer::Move,
     true,
     {{"Ёлка.txt", "tree"}, {"other.txt", "stays"}},
     {},
     "Ёлка.txt",
     "elka.txt",
     {{"other.txt", "stays"}},
     {{"elka.txt", "tree"}}},
    {"copy",
     Operation::Transfer,
     Transfer::Copy,
     false,
     {{"Щука.txt", "pike"}},
     {{"x.txt", "x"}},
     "Щука.txt",
     "schuka.txt",
     {{"Щука.txt", "pike"}},
     {{"x.txt", "x"}, {"schuka.txt", "pike"}}},
    {"copy_of_an_empty_file",
     Operation::Transfer,
     Transfer::Copy,
     false,
     {{"Пусто", ""}},
     {},
     "Пусто",
     "pusto",
     {{"Пусто", ""}},
     {{"pusto", ""}}},
    {"move_to_the_longest_name",
     Operation::Transfer,
     Transfer::Move,
     true,
     {{"Длинное.txt", "long"}},
     {},
     "Длинное.txt",
     kLongestName,
     {},
     {{kLongestName, "long"}}},
    {"copy_of_a_read_only_file",
     Operation::Transfer,
     Transfer::Copy,
     false,
     {{"Ёлка.txt", "tree"}},
     {},
     "Ёлка.txt",
     "elka.txt",
     {{"Ёлка.txt", "tree"}},
     {{"elka.txt", "tree"}},
     Listed::ReadOnly},
    {"move_of_a_read_only_file_across_file_systems",
     Operation::Transfer,
     Transfer::Move,
     true,
     {{"Ёлка.txt", "tree"}},
     {},
     "Ёлка.txt",
     "elka.txt",
     {},
     {{"elka.txt", "tree"}},
     Listed::ReadOnly},
    // The other name keeps the file: a move takes one name of it, never its bytes.
    {"move_of_a_hard_linked_file_across_file_systems",
     Operation::Transfer,
     Transfer::Move,
     true,
     {{"Ёлка.txt", "tree"}},
     {},
     "Ёлка.txt",
     "elka.txt",
     {{kSecondName, "tree"}},
     {{"elka.txt", "tree"}},
     Listed::SecondName},
    {"replace_by_rename_keeping_the_old",
     Operation::ReplaceKeeping,
     Transfer::Move,
     false,
     {{"new.txt", "new"}},
     {{"old.txt", "old"}},
     "new.txt",
     "old.txt",
     {},
     {{"old.txt", "new"}}},
    {"replace_by_copy_keeping_the_old",
     Operation::ReplaceKeeping,
     Transfer::Copy,
     false,
     {{"new.txt", "new"}},
     {{"old.txt", "old"}},
     "new.txt",
     "old.txt",
     {{"new.txt", "new"}},
     {{"old.txt", "new"}}},
    {"replace_across_file_systems_keeping_the_old",
     Operation::ReplaceKeeping,
     Transfer::Move,
     true,
     {{"new.txt", "new"}},
     {{"old.txt", "old"}},
     "new.txt",
     "old.txt",
     {},
     {{"old.txt", "new"}}},
    {"replace_by_rename_for_good",
     Operation::ReplaceForGood,
     Transfer::Move,
     false,
     {{"new.txt", "new"}},
     {{"old.txt", "old"}},
     "new.txt",
     "old.txt",
     {},
     {{"old.txt", "new"}}},
    {"replace_by_copy_for_good",
     Operation::ReplaceForGood,
     Transfer::Copy,
     false,
     {{"new.txt", "new"}},
     {{"old.txt", "old"}},
     "new.txt",
     "old.txt",
     {{"new.txt", "new"}},
     {{"old.txt", "new"}}},
    {"replace_across_file_systems_for_good",
     Operation::ReplaceForGood,
     Transfer::Move,
     true,
     {{"new.txt", "new"}},
     {{"old.txt", "old"}},
     "new.txt",
     "old.txt",
     {},
     {{"old.txt", "new"}}},
};

// The source folder as the case made it: its files, and the listed file's second name.
Contents sourceBefore(const LayerCase& c) {
    Contents before = c.source;
    if (c.listedIs == Listed::SecondName) {
        before[kSecondName] = c.source.at(c.listed);
    }
    return before;
}

bool holdsTemporaries(const Contents& files) {
    return std::any_of(files.begin(), files.end(), [](const auto& entry) {
        return entry.first.starts_with(".plitvane-") && entry.first.ends_with(".tmp");
    });
}

// The folders of one case, and what came of running it.
struct Outcome {
    std::error_code error;
    std::string keptAt;  // where the replaced file went, for a replace that kept it
};

class FileLayerContract : public ::testing::TestWithParam<LayerCase> {
  protected:
    FileLayerContract() { makeFolders(); }

    // Both folders and the user's trash anew, the folders holding the case's files.
    void makeFolders() {
        m_user.reset();
        m_user = std::make_unique<test::SystemUser>();
        m_source = std::make_unique<test::SystemScratch>();
        m_target = std::make_unique<test::SystemScratch>();
        for (const auto& [name, content] : GetParam().source) {
            m_source->write(name, content);
        }
        for (const auto& [name, content] : GetParam().target) {
            m_target->write(name, content);
        }
        const std::string listed = m_source->pathOf(GetParam().listed);
        if (GetParam().listedIs == Listed::ReadOnly) {
            test::makeReadOnly(listed);
        } else if (GetParam().listedIs == Listed::SecondName) {
            test::makeSecondName(listed, m_source->pathOf(kSecondName));
        }
    }

    const test::SystemScratch& source() const { return *m_source; }
    const test::SystemScratch& target() const { return *m_target; }

    // Runs the case with the k-th call failing (none with k = 0).
    Outcome run(test::FailingSystem& system, int k) {
        const LayerCase& c = GetParam();
        if (c.acrossFileSystems) {
            system.renamesCrossFileSystems(c.listed);
        }
        if (k > 0) {
            system.failStep(k);
        }
        const std::unique_ptr<FileFunctions> files = system.fileLayer();
        Outcome outcome{files->openFolders(source().path(), target().path()).error, {}};
        if (outcome.error) {
            return outcome;
        }
        if (c.operation == Operation::Transfer) {
            outcome.error = files->transfer(c.how, c.listed, c.newName).error;
        } else if (c.operation == Operation::ReplaceForGood) {
            outcome.error = files->replace(c.how, c.listed, c.newName).error;
        } else {
            const Result<TrashedFile> kept = files->reserveTrash(c.newName);
            if (!kept) {
                return {kept.error(), {}};
            }
            const Transferred replaced = files->replace(c.how, c.listed, c.newName, &*kept);
            outcome = {replaced.error,
                       replaced.trashedAt.empty() ? kept->file : replaced.trashedAt};
            if (outcome.error) {
                files->dropTrashReservation(*kept);
            }
        }
        // A move across file systems is whole once its source is gone.
        for (const UnsettledMove& move : files->settleMoves({})) {
            outcome.error = move.error;
        }
        return outcome;
    }

    // The replaced file's content where the replace kept it, empty where nothing is there.
    static std::string keptContent(const Outcome& outcome) {
        try {
            return outcome.keptAt.empty() ? "" : test::readFile(outcome.keptAt);
        } catch (const std::exception&) {
            return "";
        }
    }

  private:
    std::unique_ptr<test::SystemUser> m_user;  // where a replace keeps the old file
    std::unique_ptr<test::SystemScratch> m_source;
    std::unique_ptr<test::SystemScratch> m_target;
};

TEST_P(FileLayerContract, EveryFileEndsWhereItShouldWithItsContent) {
    const LayerCase& c = GetParam();
    test::FailingSystem system;
    const Outcome outcome = run(system, 0);
    ASSERT_EQ(outcome.error, std::error_code()) << outcome.error.message();
    EXPECT_EQ(source().contents(), c.sourceAfter);
    EXPECT_EQ(test::withoutOwnEntries(target().contents()), c.targetAfter);
    EXPECT_FALSE(holdsTemporaries(target().contents()));
    if (c.operation == Operation::ReplaceKeeping) {
        EXPECT_EQ(keptContent(outcome), c.target.at(c.newName));
    }
}

// Whatever call fails, each file ends in its old state or its new one, and the result says
// which: success only with the new state, an error only with the old one. A replaced file is
// never lost: it stands at its name, or where the replace kept it. A temporary stays only
// where the call that would have removed it failed.
TEST_P(FileLayerContract, AFailureAtAnyCallLeavesTheOldStateOrTheNew) {
    const LayerCase& c = GetParam();
    int failures = 0;
    for (int k = 1;; ++k) {
        makeFolders();
        test::FailingSystem system;
        const Outcome outcome = run(system, k);
        if (system.steps() < k) {
            EXPECT_EQ(outcome.error, std::error_code());
            break;  // every call of the operation has failed once
        }
        ++failures;
        SCOPED_TRACE("call " + std::to_string(k) + " failed: " + outcome.error.message());
        const Contents sourceNow = source().contents();
        const Contents targetNow = test::withoutOwnEntries(target().contents());
        if (!outcome.error) {
            EXPECT_EQ(sourceNow, c.sourceAfter);
            EXPECT_EQ(targetNow, c.targetAfter);
        } else {
            EXPECT_EQ(sourceNow, sourceBefore(c));
            Contents oldTarget = c.target;
            if (c.operation == Operation::ReplaceKeeping && !targetNow.contains(c.newName)) {
                // Kept, and not put back: told, with where it is.
                EXPECT_EQ(keptContent(outcome), c.target.at(c.newName));
                oldTarget.erase(c.newName);
            }
            EXPECT_EQ(targetNow, oldTarget);
        }
        if (!system.failedCallRemoves()) {
            EXPECT_FALSE(holdsTemporaries(target().contents()));
        }
    }
    EXPECT_GT(failures, 3);
}

INSTANTIATE_TEST_SUITE_P(Operations, FileLayerContract, ::testing::ValuesIn(kCases),
                         test::ScenarioName());

TEST(FileLayerContracts, NothingIsReplacedWithoutBeingAsked) {
    for (const Transfer how : {Transfer::Move, Transfer::Copy}) {
        test::SystemScratch source;
        test::SystemScratch target;
        source.write("a.txt", "a");
        target.write("b.txt", "b");
        test::FailingSystem system;
        const std::unique_ptr<FileFunctions> files = system.fileLayer();
        ASSERT_FALSE(files->openFolders(source.path(), target.path()).error);
        EXPECT_EQ(files->transfer(how, "a.txt", "b.txt").error, std::errc::file_exists);
        EXPECT_EQ(source.contents(), (Contents{{"a.txt", "a"}}));
        EXPECT_EQ(target.contents(), (Contents{{"b.txt", "b"}}));
    }
}

struct ComparisonCase {
    const char* scenario;
    std::string first;
    std::string second;
    bool same;
};

// Larger than the pieces in which files are compared, so that a difference past the first
// piece counts.
const std::string kLarge(200 * 1024, 'x');

class ContentComparison : public ::testing::TestWithParam<ComparisonCase> {};

TEST_P(ContentComparison, TellsTheSameBytesFromOthers) {
    test::SystemScratch source;
    test::SystemScratch target;
    source.write("first", GetParam().first);
    target.write("second", GetParam().second);
    test::FailingSystem system;
    const std::unique_ptr<FileFunctions> files = system.fileLayer();
    ASSERT_FALSE(files->openFolders(source.path(), target.path()).error);
    const std::error_code compared = files->sameContent("first", "second");
    if (GetParam().same) {
        EXPECT_EQ(compared, std::error_code()) << compared.message();
    } else {
        EXPECT_EQ(compared, FileError::NotTheSameFile);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, ContentComparison,
    ::testing::Values(ComparisonCase{"both_empty", "", "", true},
                      ComparisonCase{"equal", "pike", "pike", true},
                      ComparisonCase{"equal_past_a_piece", kLarge, kLarge, true},
                      ComparisonCase{"last_byte_differs", "pike", "pikE", false},
                      ComparisonCase{"differs_past_a_piece", kLarge, kLarge.substr(1) + "y", false},
                      ComparisonCase{"second_longer", "pike", "pikes", false},
                      ComparisonCase{"second_shorter", "pikes", "pike", false}),
    test::ScenarioName());

TEST(FileLayerContracts, AFolderOrAMissingFileIsNoSameContent) {
    test::SystemScratch source;
    test::SystemScratch target;
    source.write("file", "pike");
    target.makeFolder("folder");
    test::FailingSystem system;
    const std::unique_ptr<FileFunctions> files = system.fileLayer();
    ASSERT_FALSE(files->openFolders(source.path(), target.path()).error);
    EXPECT_NE(files->sameContent("file", "folder"), std::error_code());
    EXPECT_EQ(files->sameContent("file", "missing"), std::errc::no_such_file_or_directory);
}

// A temporary whose process is gone (a run that was killed) goes; one of a process that still
// runs, this one included, stays.
TEST(FileLayerContracts, StaleTemporariesOfDeadRunsAreRemoved) {
    test::SystemScratch source;
    test::SystemScratch target;
    const std::string dead = ".plitvane-2147483600-1.tmp";  // no process has so high an id
    const std::string mine = temporaryName(test::thisProcessId(), 1);
    target.write(dead, "left by a killed run");
    target.write(mine, "being written");
    test::FailingSystem system;
    const std::unique_ptr<FileFunctions> files = system.fileLayer();
    ASSERT_FALSE(files->openFolders(source.path(), target.path()).error);
    EXPECT_EQ(files->removeStaleTemporaries({dead, mine}), 1);
    const Contents left = target.contents();
    EXPECT_EQ(left.size(), 1u);
    EXPECT_EQ(left.count(mine), 1u);
}

}  // namespace
}  // namespace plitvane
