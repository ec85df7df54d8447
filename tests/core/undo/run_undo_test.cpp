// Undo through this system's file layer and journal store, on every system.
#include "core/undo/run_undo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "core/errors.h"
#include "core/undo/undo_choice.h"
#include "core/undo/undo_texts.h"
#include "scenario_name.h"
#include "undo_fixture.h"
#include "window_texts.h"

namespace plitvane {
namespace {

using test::Contents;
using test::kNumbered;
using test::PrintTo;
using test::RunFixture;
using test::SystemScratch;
using test::UndoTest;

// Numbering "0", "1 0" and "2 1 0" made a chain; its undo is planned as a whole: "1 0" is free
// for the file that had it once the file that took it has gone back, and so on.
TEST_F(UndoTest, AChainOfNamesIsUndoneAsAWhole) {
    RunFixture fixture(kNumbered);
    fixture.port.translit = false;
    fixture.port.numbers = true;
    ASSERT_EQ(run(fixture).done, 3);
    const UndoReport report = undo();
    EXPECT_TRUE(report.failures.empty());
    EXPECT_EQ(report.reversed, 3);
    EXPECT_EQ(fixture.folder.contents(), kNumbered);
    EXPECT_EQ(state(), RunState::Undone);
}

// An undo killed before it marked anything: the next one finds every file back (the replaced
// one too, by its identity) and has nothing to do.
TEST_F(UndoTest, StepsReversedByAKilledUndoAreKnownAsDone) {
    RunFixture fixture(Contents{{"Ёлка.txt", "tree"}, {"Щука.txt", "pike"}});
    fixture.folder.write("elka.txt", "old");
    fixture.port.answers = {DialogAnswer::OK, DialogAnswer::YesToAll};
    ASSERT_EQ(run(fixture).trashed, 1);
    const Contents before{{"Ёлка.txt", "tree"}, {"Щука.txt", "pike"}, {"elka.txt", "old"}};
    const UndoReport first = undo();
    ASSERT_TRUE(first.failures.empty());
    ASSERT_EQ(fixture.folder.contents(), before);
    EXPECT_EQ(first.reversed, 2);  // the run's own files and the one they replaced, apart
    EXPECT_EQ(first.restored, 1);
    EXPECT_EQ(undoCountsText(russian(), first),
              "Отменено: 2, возвращено заменённых: 1, не удалось: 0");
    dropLines('u');
    const std::unique_ptr<FileFunctions> layer = makeFileLayer();
    const UndoPlan again = plan(*layer);
    EXPECT_FALSE(hasWork(again));
    for (const UndoItem& item : again.items) {
        EXPECT_EQ(item.action, UndoAction::Nothing) << undoFrom(again, item);
    }
}

// Planning a long run's undo tells how far it has looked, and a stop ends it with nothing
// decided.
TEST_F(UndoTest, PlanningTellsHowFarItIsAndStops) {
    Contents files;
    for (int i = 0; i < 600; ++i) {
        files["Файл " + std::to_string(i) + ".txt"] = std::to_string(i);
    }
    RunFixture fixture(files);
    ASSERT_EQ(run(fixture).done, 600);
    const std::unique_ptr<FileFunctions> layer = makeFileLayer();
    std::vector<std::int64_t> told;
    const UndoPlan planned = plan(
        *layer, {.stop = nullptr, .progress = [&told](std::int64_t looked, std::int64_t total) {
                     EXPECT_EQ(total, 600);
                     told.push_back(looked);
                 }});
    EXPECT_FALSE(planned.stopped);
    EXPECT_EQ(planned.items.size(), 600u);
    EXPECT_EQ(told, (std::vector<std::int64_t>{256, 512}));

    std::atomic<bool> stop = false;
    const UndoPlan stopped = plan(
        *layer, {.stop = &stop, .progress = [&stop](std::int64_t, std::int64_t) { stop = true; }});
    EXPECT_TRUE(stopped.stopped);
    EXPECT_TRUE(stopped.items.empty());
    EXPECT_FALSE(hasWork(stopped));
}

// A copy killed after it was named, before the journal told which file it made: byte for byte
// its source, it is the run's, and goes.
TEST_F(UndoTest, ACopyWhoseLineWasCutOffIsRemovedWhereItIsItsSourcesBytes) {
    RunFixture fixture(Contents{{"Ёлка.txt", "tree"}, {"Щука.txt", "pike"}});
    fixture.port.mode = ActionMode::Copy;
    ASSERT_EQ(run(fixture).done, 2);
    dropLines('m');
    fixture.folder.write("schuka.txt", "pike, edited");  // not the run's any more
    const UndoReport report = undo();
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].from, "schuka.txt");
    EXPECT_EQ(report.failures[0].action, UndoAction::Changed);
    EXPECT_EQ(report.reversed, 1);
    EXPECT_EQ(
        fixture.folder.contents(),
        (Contents{{"Ёлка.txt", "tree"}, {"Щука.txt", "pike"}, {"schuka.txt", "pike, edited"}}));
}

// The newest run is the one to undo: a later run that changed nothing (the file it was to
// rename had gone) is told as leaving nothing to undo, and never lets an undo reach past it
// unasked; once told so, it hides the earlier run no more. Once that is undone, nothing is left.
TEST_F(UndoTest, ARunThatDidNothingIsToldOnceThenTheEarlierRunIsUndone) {
    RunFixture fixture(Contents{{"Ёлка.txt", "tree"}, {"Семья.jpg", "family"}});
    const std::string renaming = run(fixture).journalId;
    ASSERT_FALSE(renaming.empty());
    fixture.port.names = {"Пропал.txt"};
    const BatchReport nothing = run(fixture);
    ASSERT_EQ(nothing.done, 0);
    ASSERT_EQ(nothing.failed, 1);
    ASSERT_FALSE(nothing.journalId.empty());
    ASSERT_NE(nothing.journalId, renaming);

    const std::unique_ptr<FileFunctions> layer = makeFileLayer();
    FileFunctions& files = *layer;
    const Contents renamed = fixture.folder.contents();
    for (const bool dryRun : {true, false}) {
        const UndoChoice first = chooseRunToUndo(journals, files, std::nullopt, dryRun);
        EXPECT_FALSE(first.run);
        EXPECT_EQ(first.refusal, UndoRefusal::NoChangesLeft);
        EXPECT_EQ(first.id, nothing.journalId);
        EXPECT_EQ(fixture.folder.contents(), renamed);
    }
    {
        UndoChoice choice = chooseRunToUndo(journals, files, std::nullopt, false);
        ASSERT_TRUE(choice.run);
        EXPECT_EQ(choice.run->plan.journal.header.id, renaming);
        const UndoReport report = carryOutUndo(choice.run->plan, files, choice.run->journal.get());
        EXPECT_EQ(report.reversed, 2);
    }
    EXPECT_EQ(fixture.folder.contents(), (Contents{{"Ёлка.txt", "tree"}, {"Семья.jpg", "family"}}));
    const UndoChoice after = chooseRunToUndo(journals, files, std::nullopt, false);
    EXPECT_FALSE(after.run);
    EXPECT_EQ(after.refusal, UndoRefusal::NothingToUndo);
}

// A run whose plan changes nothing (its names are transliterated already) keeps no journal:
// the history holds no empty run, and the undo after it is the earlier run's, named in its
// question.
TEST_F(UndoTest, ARunPlannedToChangeNothingLeavesNoJournal) {
    RunFixture fixture(Contents{{"Ёлка.txt", "tree"}, {"Семья.jpg", "family"}});
    const std::string renaming = run(fixture).journalId;
    ASSERT_FALSE(renaming.empty());
    fixture.port.names = {"elka.txt", "semya.jpg"};
    const BatchReport nothing = run(fixture);
    EXPECT_EQ(nothing.ending, RunEnding::Completed);
    EXPECT_TRUE(nothing.journalId.empty());
    const std::unique_ptr<FileFunctions> layer = makeFileLayer();
    const UndoChoice choice = chooseRunToUndo(journals, *layer, std::nullopt, true);
    ASSERT_TRUE(choice.run);
    EXPECT_EQ(choice.run->plan.journal.header.id, renaming);
}

// A run that an undo holds is refused as being undone, one that its own run holds as going.
TEST_F(UndoTest, ARunHeldByAnUndoIsToldAsBeingUndone) {
    RunFixture fixture(Contents{{"Ёлка.txt", "tree"}});
    const std::string id = run(fixture).journalId;
    const std::unique_ptr<FileFunctions> layer = makeFileLayer();
    FileFunctions& files = *layer;
    for (const bool byAnUndo : {false, true}) {
        Result<std::unique_ptr<JournalSink>> held = journals.reopen(id);
        ASSERT_TRUE(held);
        if (byAnUndo) {
            appendUndoLine((*held)->lines(), true);
            ASSERT_FALSE((*held)->secure());
        }
        const UndoChoice choice = chooseRunToUndo(journals, files, std::nullopt, false);
        EXPECT_EQ(choice.refusal, UndoRefusal::StillGoing);
        EXPECT_EQ(choice.undoing, byAnUndo);
    }
}

// An undo tells its progress after each step, one step for a file and the file it replaced.
TEST_F(UndoTest, AnUndoTellsItsProgressStepByStep) {
    RunFixture fixture(kNumbered);
    fixture.port.translit = false;
    fixture.port.numbers = true;
    ASSERT_EQ(run(fixture).done, 3);
    const std::unique_ptr<FileFunctions> layer = makeFileLayer();
    FileFunctions& files = *layer;
    std::vector<std::pair<std::int64_t, std::int64_t>> told;
    const UndoReport report = carryOutUndo(
        plan(files), files, nullptr, nullptr,
        [&](std::int64_t done, std::int64_t total) { told.emplace_back(done, total); });
    EXPECT_EQ(report.reversed, 3);
    EXPECT_EQ(told, (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 3}, {2, 3}, {3, 3}}));
}

// What stands at a new name instead of the run's file is told as what it is, and left.
struct StrangerCase {
    const char* scenario;
    std::function<void(const SystemScratch&)> make;  // "stranger", put at "elka.txt" after the run
    UndoAction action;
    const char* says;
};

class UndoOfAStranger : public UndoTest, public ::testing::WithParamInterface<StrangerCase> {};

TEST_P(UndoOfAStranger, IsToldAsWhatItIsAndLeft) {
    RunFixture fixture(Contents{{"Ёлка.txt", "tree"}});
    ASSERT_EQ(run(fixture).done, 1);
    // Made while the run's file still stands, so that it is no file the system could give
    // the run's file's inode number again.
    GetParam().make(fixture.folder);
    ASSERT_EQ(std::remove(fixture.folder.pathOf("elka.txt").c_str()), 0);
    ASSERT_EQ(std::rename(fixture.folder.pathOf("stranger").c_str(),
                          fixture.folder.pathOf("elka.txt").c_str()),
              0);
    const Contents before = fixture.folder.contents();
    const UndoReport report = undo();
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].action, GetParam().action);
    EXPECT_NE(undoNoteLine(russian(), report.failures[0],
                           [](std::string_view name) { return std::string(name); })
                  .find(GetParam().says),
              std::string::npos);
    EXPECT_EQ(fixture.folder.contents(), before);
}

INSTANTIATE_TEST_SUITE_P(
    AtTheNewName, UndoOfAStranger,
    ::testing::Values(
        StrangerCase{"another_file",
                     [](const SystemScratch& folder) { folder.write("stranger", "another"); },
                     UndoAction::OtherFile, "под новым именем теперь другой файл"},
        StrangerCase{"a_folder", [](const SystemScratch& folder) { folder.makeFolder("stranger"); },
                     UndoAction::Folder, "под новым именем теперь папка"}),
    test::ScenarioName());

}  // namespace
}  // namespace plitvane
