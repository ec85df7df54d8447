// Runs and undos killed outright at every step boundary in turn (before each system call that
// their file layer and journal make), on each system as it can be killed: whatever the moment, no
// byte is lost, no cut-short file stands under a real name, the history tells what the folders
// show, and an undo brings every folder back to what it held, byte for byte, with nothing left in
// the trash.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <set>

#include "core/run/batch_run.h"
#include "core/undo/run_history.h"
#include "core/undo/undo_choice.h"
#include "fake_window_port.h"
#include "platform/system.h"
#include "scenario_name.h"
#include "system_under_test.h"

namespace plitvane {
namespace {

using test::PrintTo;
using Contents = std::map<std::string, std::string>;

// A run to kill: its folders' files before it, and the new name each listed file is to take.
// Where a run's files go.
enum class Target {
    SourceFolder,     // the run stays in its source folder
    OtherFolder,      // a folder of the same file system
    OtherFileSystem,  // a folder on another file system: a move copies
};

struct KillCase {
    const char* scenario;
    ActionMode mode;
    Target goesTo;
    Contents source;
    Contents target;  // files that stood in the target folder before the run
    std::map<std::string, std::string> newNames;
    DialogAnswer overwrite;  // the answer to the question about a file at a new name
};

const KillCase kKillCases[] = {
    {"renames_in_place_with_an_agreed_replace",
     ActionMode::Rename,
     Target::SourceFolder,
     {{"Щука.txt", "pike"}, {"schuka.txt", "an older pike"}, {"Ёлка.txt", "tree"}},
     {},
     {{"Щука.txt", "schuka.txt"}, {"Ёлка.txt", "elka.txt"}},
     DialogAnswer::YesToAll},
    // An earlier run's copy, byte for byte the source, stands at a new name and is kept.
    {"copies_beside_an_earlier_identical_copy",
     ActionMode::Copy,
     Target::OtherFolder,
     {{"Аня.txt", "anya"}, {"Боря.txt", "borya"}, {"Вера.txt", "vera"}},
     {{"anya.txt", "anya"}},
     {{"Аня.txt", "anya.txt"}, {"Боря.txt", "borya.txt"}, {"Вера.txt", "vera.txt"}},
     DialogAnswer::NoToAll},
    {"copies_over_an_earlier_identical_copy",
     ActionMode::Copy,
     Target::OtherFolder,
     {{"Аня.txt", "anya"}, {"Боря.txt", "borya"}},
     {{"anya.txt", "anya"}},
     {{"Аня.txt", "anya.txt"}, {"Боря.txt", "borya.txt"}},
     DialogAnswer::YesToAll},
    {"moves_across_file_systems_with_an_agreed_replace",
     ActionMode::Rename,
     Target::OtherFileSystem,
     {{"Аня.txt", std::string(300000, 'a')}, {"Боря.txt", "borya"}, {"Вера.txt", "vera"}},
     {{"borya.txt", "an older borya"}},
     {{"Аня.txt", "anya.txt"}, {"Боря.txt", "borya.txt"}, {"Вера.txt", "vera.txt"}},
     DialogAnswer::YesToAll},
};

// The folders of one try, made afresh: the listed files and the target's, with their contents.
class KillFixture {
  public:
    explicit KillFixture(const KillCase& c)
        : m_case(c),
          m_source(test::makeScratch(c.goesTo == Target::OtherFileSystem)),
          m_target(test::makeScratch(false)) {
        for (const auto& [name, content] : c.source) {
            m_source->write(name, content);
        }
        for (const auto& [name, content] : c.target) {
            m_target->write(name, content);
        }
        for (const auto& [name, content] : movesOut() ? c.target : c.source) {
            m_heldBefore[name] = test::fileNumberOf(targetPath(name));
        }
    }

    // The run, as the window or the command line makes it, through `system`'s calls.
    BatchReport run(test::FailingSystem& system, const std::string& journalFolder) {
        test::FakeWindowPort port;
        port.mode = m_case.mode;
        port.sourceDir = m_source->path();
        port.where = movesOut();
        port.whereDir = m_target->path();
        for (const auto& [name, content] : m_case.source) {
            port.names.push_back(name);
            if (m_case.goesTo == Target::OtherFileSystem) {
                system.renamesCrossFileSystems(name);  // on every system, two volumes or not
            }
        }
        port.answers = {DialogAnswer::OK, m_case.overwrite};
        const std::unique_ptr<FileFunctions> files = system.fileLayer();
        const std::unique_ptr<JournalStore> journals = system.journalStoreIn(journalFolder);
        return BatchRun(port, *files, {.journals = journals.get()});
    }

    // Every entry of both folders, hidden temporaries of a killed process aside (they are no
    // file's name, and the next run in the folder removes them), and replaced files kept
    // beside their names (Windows) aside too.
    Contents sourceNow() const { return test::withoutOwnEntries(m_source->contents()); }
    Contents targetNow() const {
        return movesOut() ? test::withoutOwnEntries(m_target->contents()) : Contents{};
    }
    // The replaced files that the folders keep beside their names.
    Contents keptBeside() const {
        Contents kept = test::keptBeside(m_source->contents());
        kept.merge(test::keptBeside(m_target->contents()));
        return kept;
    }
    Contents sourceBefore() const {
        Contents before = m_case.source;
        if (!movesOut()) {
            before.insert(m_case.target.begin(), m_case.target.end());
        }
        return before;
    }
    const Contents& targetBefore() const { return m_case.target; }

    // How many listed files the run did, as the folders show it: a move whose file stands at
    // its new name and left its old one; a copy that stands at its new name as a file of its
    // own.
    std::int64_t filesDone() const {
        std::int64_t done = 0;
        for (const auto& [listed, newName] : m_case.newNames) {
            const std::string content = m_case.source.at(listed);
            const bool atNew = readIfThere(targetPath(newName)) == content;
            const bool newFile =
                test::fileNumberOf(targetPath(newName)) != m_heldBefore.lookup(newName);
            const bool leftOld = test::fileNumberOf(m_source->pathOf(listed)) == 0;
            done += atNew && newFile && (m_case.mode == ActionMode::Copy || leftOld) ? 1 : 0;
        }
        return done;
    }

    /// Notes which file the run left at each new name, for `stepsReversed`.
    void noteRunsFiles() {
        for (const auto& [listed, newName] : m_case.newNames) {
            m_madeByRun[listed] = test::fileNumberOf(targetPath(newName));
        }
    }

    /// How many of the run's steps are reversed in full, as the folders show it: the file it
    /// left at the new name is gone from there, and a move's file is back at its old name.
    std::int64_t stepsReversed() const {
        std::int64_t reversed = 0;
        for (const auto& [listed, newName] : m_case.newNames) {
            const std::uint64_t made = m_madeByRun.lookup(listed);
            const bool gone = made != 0 && test::fileNumberOf(targetPath(newName)) != made;
            const bool back = readIfThere(m_source->pathOf(listed)) == m_case.source.at(listed);
            reversed += gone && (m_case.mode == ActionMode::Copy || back) ? 1 : 0;
        }
        return reversed;
    }

  private:
    struct Inodes : std::map<std::string, std::uint64_t> {
        std::uint64_t lookup(const std::string& name) const {
            const auto found = find(name);
            return found == end() ? 0 : found->second;
        }
    };

    bool movesOut() const { return m_case.goesTo != Target::SourceFolder; }
    std::string targetPath(const std::string& name) const {
        return (movesOut() ? m_target : m_source)->pathOf(name);
    }
    static std::string readIfThere(const std::string& path) {
        return test::fileNumberOf(path) != 0 ? test::readFile(path) : std::string("<none>");
    }

    const KillCase& m_case;
    std::unique_ptr<test::SystemScratch> m_source;
    std::unique_ptr<test::SystemScratch> m_target;
    Inodes m_heldBefore;
    Inodes m_madeByRun;
};

// Every replaced file that the system keeps, in the trash or beside its name, notes
// included: an undo leaves none of its run's behind.
std::set<std::string> keptEntries(const KillFixture& fixture, const test::SystemUser& user) {
    std::set<std::string> entries = user.keptEntries();
    for (const auto& [name, content] : fixture.keptBeside()) {
        entries.insert(name);
    }
    return entries;
}

// Empty where every content that the folders held before still stands somewhere (in a folder
// or in the trash) and every file under a real name holds one of them whole; else what is not
// so.
std::string lossIn(const KillFixture& fixture, const test::SystemUser& user) {
    Contents before = fixture.sourceBefore();
    before.insert(fixture.targetBefore().begin(), fixture.targetBefore().end());
    std::set<std::string> known;
    for (const auto& [name, content] : before) {
        known.insert(content);
    }
    std::set<std::string> found;
    for (const Contents& folder :
         {fixture.sourceNow(), fixture.targetNow(), user.keptElsewhere(), fixture.keptBeside()}) {
        for (const auto& [name, content] : folder) {
            if (!known.contains(content)) {
                return name + " holds what no file held: " + content.substr(0, 40);
            }
            found.insert(content);
        }
    }
    for (const auto& [name, content] : before) {
        if (!found.contains(content)) {
            return "the content of " + name + " is gone";
        }
    }
    return {};
}

class KillTable : public ::testing::TestWithParam<KillCase> {
  protected:
    // The newest run in the history, as a reader finds it.
    KeptRun newestRun(JournalStore& journals) {
        const std::unique_ptr<FileFunctions> files = makeFileLayer();
        const std::vector<KeptRun> runs = keptRuns(journals, files.get()).valueOr({});
        EXPECT_FALSE(runs.empty());
        return runs.empty() ? KeptRun{} : runs.front();
    }

    // Undoes the newest run in full; gives whether there was anything to undo.
    bool undoInFull(JournalStore& journals) {
        const std::unique_ptr<FileFunctions> files = makeFileLayer();
        UndoChoice choice = chooseRunToUndo(journals, *files, std::nullopt, false);
        if (!choice.run) {
            EXPECT_EQ(choice.refusal, UndoRefusal::NoChangesLeft);
            return false;
        }
        const UndoReport report = carryOutUndo(choice.run->plan, *files, choice.run->journal.get());
        EXPECT_TRUE(report.failures.empty()) << undoActionName(report.failures.front().action)
                                             << " " << report.failures.front().from;
        return true;
    }
};

TEST_P(KillTable, ARunKilledAtAnyStepLosesNothingAndIsUndoneInFull) {
    std::int64_t wholeRunDone = 0;
    {
        test::SystemUser user;
        KillFixture fixture(GetParam());
        test::FailingSystem system;
        wholeRunDone = fixture.run(system, user.journalFolder()).done;
    }
    int kills = 0;
    for (int k = 1;; ++k) {
        test::SystemUser user;
        KillFixture fixture(GetParam());
        const std::string journalFolder = user.journalFolder();
        if (!test::cutOffAtCall(
                k, [&](test::FailingSystem& system) { fixture.run(system, journalFolder); })) {
            break;  // the run ended before its k-th call
        }
        ++kills;
        SCOPED_TRACE("killed before call " + std::to_string(k));
        EXPECT_EQ(lossIn(fixture, user), "");

        const std::unique_ptr<JournalStore> store = makeJournalStoreIn(journalFolder);
        JournalStore& journals = *store;
        if (journals.ids().valueOr({}).empty()) {
            // Killed before its journal had its name: nothing was done.
            EXPECT_EQ(fixture.sourceNow(), fixture.sourceBefore());
            EXPECT_EQ(fixture.targetNow(), fixture.targetBefore());
            continue;
        }
        // Complete only where its journal was ended before the kill, all done.
        const KeptRun killed = newestRun(journals);
        EXPECT_EQ(killed.done, fixture.filesDone());
        if (killed.state != RunState::Interrupted) {
            EXPECT_EQ(killed.state, RunState::Complete);
            EXPECT_EQ(killed.done, wholeRunDone);
        }

        const bool undone = undoInFull(journals);
        EXPECT_EQ(fixture.sourceNow(), fixture.sourceBefore());
        EXPECT_EQ(fixture.targetNow(), fixture.targetBefore());
        EXPECT_EQ(keptEntries(fixture, user), std::set<std::string>{});
        if (undone) {
            EXPECT_EQ(newestRun(journals).state, RunState::Undone);
        }
    }
    EXPECT_GT(kills, 10);
}

TEST_P(KillTable, AnUndoKilledAtAnyStepIsToldTrulyAndTheNextUndoesTheRest) {
    int kills = 0;
    for (int k = 1;; ++k) {
        test::SystemUser user;
        KillFixture fixture(GetParam());
        const std::string journalFolder = user.journalFolder();
        {
            test::FailingSystem system;
            ASSERT_GT(fixture.run(system, journalFolder).done, 0);
        }
        fixture.noteRunsFiles();
        const bool killed = test::cutOffAtCall(k, [&](test::FailingSystem& system) {
            const std::unique_ptr<JournalStore> journals = system.journalStoreIn(journalFolder);
            const std::unique_ptr<FileFunctions> files = system.fileLayer();
            UndoChoice choice = chooseRunToUndo(*journals, *files, std::nullopt, false);
            if (choice.run) {
                carryOutUndo(choice.run->plan, *files, choice.run->journal.get());
            }
        });
        if (!killed) {
            break;
        }
        ++kills;
        SCOPED_TRACE("undo killed before call " + std::to_string(k));
        EXPECT_EQ(lossIn(fixture, user), "");

        const std::unique_ptr<JournalStore> store = makeJournalStoreIn(journalFolder);
        JournalStore& journals = *store;
        // A step whose file stands under both names (a move back that copied, cut off) is
        // not reversed yet.
        const KeptRun told = newestRun(journals);
        const bool allBack = fixture.sourceNow() == fixture.sourceBefore() &&
                             fixture.targetNow() == fixture.targetBefore() &&
                             keptEntries(fixture, user).empty();
        EXPECT_EQ(told.state, allBack                       ? RunState::Undone
                              : fixture.stepsReversed() > 0 ? RunState::PartlyUndone
                                                            : RunState::Complete);

        if (!allBack) {
            EXPECT_TRUE(undoInFull(journals));
        }
        EXPECT_EQ(fixture.sourceNow(), fixture.sourceBefore());
        EXPECT_EQ(fixture.targetNow(), fixture.targetBefore());
        EXPECT_EQ(keptEntries(fixture, user), std::set<std::string>{});
        EXPECT_EQ(newestRun(journals).state, RunState::Undone);
    }
    EXPECT_GT(kills, 5);
}

INSTANTIATE_TEST_SUITE_P(Runs, KillTable, ::testing::ValuesIn(kKillCases), test::ScenarioName());

}  // namespace
}  // namespace plitvane
