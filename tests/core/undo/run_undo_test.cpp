#include "core/undo/run_undo.h"
#include "core/errors.h"
#include "core/undo/undo_choice.h"
#include "core/undo/undo_texts.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>

#include "core/run/batch_run.h"
#include "faulty_calls.h"
#include "platform/posix/file_functions_posix.h"
#include "platform/posix/journal_folder_posix.h"
#include "platform/system.h"
#include "run_fixture.h"
#include "scenario_name.h"
#include "scratch_mount.h"
#include "scratch_user_folders.h"

namespace plitvane {
namespace {

using test::Contents;
using test::FaultyCalls;
using test::PrintTo;
using test::RunFixture;
using test::ScratchFolder;

// Journals and a trash of a test's own; a run through them, and its undo as the command line
// does it: the journal held from before it is read to the last mark.
class UndoTest : public ::testing::Test {
  protected:
    BatchReport run(RunFixture& fixture) {
        const BatchReport report = fixture.run({.journals = &journals});
        m_id = report.journalId;
        return report;
    }

    UndoPlan plan(FileFunctions& files) {
        Result<Journal> journal = journals.read(m_id);
        EXPECT_TRUE(journal) << journal.error();
        return planUndo(journal.valueOr({}), files);
    }

    UndoReport undo(FileFunctions& files, const std::atomic<bool>* stop = nullptr) {
        const Result<std::unique_ptr<JournalSink>> held = journals.reopen(m_id);
        EXPECT_TRUE(held) << held.error();
        return carryOutUndo(plan(files), files, held ? held->get() : nullptr, stop);
    }

    UndoReport undo() {
        PosixFileFunctions files;
        return undo(files);
    }

    RunState state() { return runState(journals.read(m_id).valueOr({})); }

    std::string journalPath() const { return user.journalFolder() + "/" + m_id + ".journal"; }

    // Every line of the journal that begins with `tag` and a tab goes, as if a kill had cut
    // them off before they were written.
    void dropLines(char tag) const {
        std::string text = test::readFile(journalPath());
        std::string kept;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find('\n', at) + 1;
            if (!(text[at] == tag && text[at + 1] == '\t')) {
                kept += text.substr(at, end - at);
            }
            at = end;
        }
        test::writeFile(journalPath(), kept);
    }

    Contents trashedFiles() const { return test::contentsOf(user.homeTrash() + "/files"); }

    test::ScratchUserFolders user;
    std::unique_ptr<JournalStore> m_store = makeJournalStore();
    JournalStore& journals = *m_store;

  private:
    std::string m_id;
};

const Contents kNumbered{{"0", "zero"}, {"1 0", "one zero"}, {"2 1 0", "two one zero"}};

// A file to be moved from the disk (/tmp) to RAM (/dev/shm), another file system.
struct MovedToRam : RunFixture {
    ScratchFolder ram{"/dev/shm"};

    MovedToRam() : RunFixture(Contents{{"Ёлка.txt", "tree"}}) {
        port.where = true;
        port.whereDir = ram.path();
    }
};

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

// A move to another file system killed after its copies were named, before its sources went (a
// power cut there leaves the same): each file stands under both names, and the undo keeps the
// source and removes the copy.
TEST_F(UndoTest, AMoveThatCopiedKilledBeforeItsSourcesWentIsUndone) {
    if (!test::onDifferentFileSystems("/dev/shm", "/tmp")) {
        GTEST_SKIP() << "needs /dev/shm and /tmp on different file systems";
    }
    const Contents original{{"Ёлка.txt", "tree"}, {"Щука.txt", "pike"}};
    RunFixture fixture(Contents{});
    ScratchFolder ram("/dev/shm");
    for (const auto& [name, content] : original) {
        ram.write(name, content);
        fixture.port.names.push_back(name);
    }
    fixture.port.sourceDir = ram.path();
    fixture.port.where = true;
    fixture.port.whereDir = fixture.folder.path();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FaultyCalls calls;
        calls.before("unlinkAt", [] { _exit(0); });  // the first source to be removed
        PosixFileFunctions files(calls);
        BatchRun(fixture.port, files, {.journals = &journals});
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the run ended without removing a source";
    ASSERT_EQ(ram.contents(), original);
    ASSERT_EQ(fixture.folder.contents(), (Contents{{"elka.txt", "tree"}, {"schuka.txt", "pike"}}));

    const std::vector<std::string> ids = journals.ids().valueOr({});
    ASSERT_EQ(ids.size(), 1u);
    const Result<std::unique_ptr<JournalSink>> held = journals.reopen(ids[0]);
    ASSERT_TRUE(held) << held.error();
    PosixFileFunctions files;
    const UndoReport report =
        carryOutUndo(planUndo(journals.read(ids[0]).valueOr({}), files), files, held->get());
    EXPECT_TRUE(report.failures.empty()) << report.failures[0].from;
    EXPECT_EQ(report.reversed, 2);
    EXPECT_EQ(ram.contents(), original);
    EXPECT_EQ(fixture.folder.contents(), Contents{});
}

// A file moved to another file system and edited there goes back by the identity of the file
// the move made, edited or not.
TEST_F(UndoTest, AnEditedResultOfAMoveThatCopiedGoesBack) {
    if (!test::onDifferentFileSystems("/dev/shm", "/tmp")) {
        GTEST_SKIP() << "needs /dev/shm and /tmp on different file systems";
    }
    MovedToRam fixture;
    ScratchFolder& ram = fixture.ram;
    ASSERT_EQ(run(fixture).done, 1);
    test::writeFile(ram.pathOf("elka.txt"), "tree, edited");
    const UndoReport report = undo();
    EXPECT_TRUE(report.failures.empty());
    EXPECT_EQ(fixture.folder.contents(), (Contents{{"Ёлка.txt", "tree, edited"}}));
    EXPECT_EQ(ram.contents(), Contents{});
}

// After the trash was emptied and another file trashed under the same name there, the undo
// does not take that file: the replaced file is gone from the trash.
TEST_F(UndoTest, OnlyTheReplacedFileComesBackFromTheTrash) {
    RunFixture fixture(Contents{{"Ёлка.txt", "tree"}});
    fixture.folder.write("elka.txt", "old");
    fixture.port.answers = {DialogAnswer::OK, DialogAnswer::Yes};
    ASSERT_EQ(run(fixture).trashed, 1);
    const std::string trashed = user.homeTrash() + "/files/elka.txt";
    ASSERT_EQ(unlink(trashed.c_str()), 0);
    test::writeFile(trashed, "someone else's, trashed later");

    const UndoReport report = undo();
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].action, UndoAction::TrashGone);
    EXPECT_EQ(fixture.folder.contents(), (Contents{{"Ёлка.txt", "tree"}}));
    EXPECT_EQ(trashedFiles(), (Contents{{"elka.txt", "someone else's, trashed later"}}));
    EXPECT_EQ(state(), RunState::PartlyUndone);
}

// Where no trash could keep the replaced file, the undo brings the run's file back and says
// that the replaced one cannot come: the run is partly undone, and nothing is left to try.
TEST_F(UndoTest, AFileReplacedWithoutATrashIsToldNotRestorable) {
    FaultyCalls calls;
    calls.failCall("makeFolder", 1, EACCES);
    RunFixture fixture(Contents{{"Ёлка.txt", "tree"}}, std::make_unique<PosixFileFunctions>(calls));
    fixture.folder.write("elka.txt", "old");
    fixture.port.answers = {DialogAnswer::OK, DialogAnswer::Yes};
    ASSERT_EQ(run(fixture).replacedForGood.size(), 1u);
    const UndoReport report = undo();
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].action, UndoAction::NotRestorable);
    EXPECT_EQ(fixture.folder.contents(), (Contents{{"Ёлка.txt", "tree"}}));
    EXPECT_EQ(state(), RunState::PartlyUndone);
    PosixFileFunctions files;
    EXPECT_FALSE(hasWork(plan(files)));
}

// A rename between two hard links of one file does nothing: an old name that is another link
// of the file is a failure, not a file moved back.
TEST_F(UndoTest, AnOldNameThatIsAnotherLinkOfTheFileIsAFailure) {
    RunFixture fixture(Contents{{"Ёлка.txt", "tree"}});
    ASSERT_EQ(run(fixture).done, 1);
    ASSERT_EQ(
        link(fixture.folder.pathOf("elka.txt").c_str(), fixture.folder.pathOf("Ёлка.txt").c_str()),
        0);
    const UndoReport report = undo();
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].action, UndoAction::SameFile);
    EXPECT_EQ(report.reversed, 0);
    EXPECT_EQ(fixture.folder.contents(), (Contents{{"Ёлка.txt", "tree"}, {"elka.txt", "tree"}}));
}

// A copy edited since is kept; the file it replaced then cannot come back to its name, and
// stays in the trash.
TEST_F(UndoTest, AReplacedFileWhoseNameIsTakenStaysInTheTrash) {
    RunFixture fixture(Contents{{"Ёлка.txt", "tree"}});
    fixture.folder.write("elka.txt", "old");
    fixture.port.mode = ActionMode::Copy;
    fixture.port.answers = {DialogAnswer::OK, DialogAnswer::Yes};
    ASSERT_EQ(run(fixture).trashed, 1);
    fixture.folder.write("elka.txt", "the copy, edited");
    const UndoReport report = undo();
    ASSERT_EQ(report.failures.size(), 2u);
    EXPECT_EQ(report.failures[0].action, UndoAction::Changed);
    EXPECT_EQ(report.failures[1].action, UndoAction::NameTaken);
    EXPECT_EQ(fixture.folder.contents(),
              (Contents{{"Ёлка.txt", "tree"}, {"elka.txt", "the copy, edited"}}));
    EXPECT_EQ(trashedFiles(), (Contents{{"elka.txt", "old"}}));
}

// A move back to another file system whose last step fails (the file at the new name cannot
// be removed): the copy back goes again, the step is told and not marked, and a later undo
// finishes it.
TEST_F(UndoTest, AMoveBackThatCannotBeSettledIsToldAndLeftForLater) {
    if (!test::onDifferentFileSystems("/dev/shm", "/tmp")) {
        GTEST_SKIP() << "needs /dev/shm and /tmp on different file systems";
    }
    MovedToRam fixture;
    ScratchFolder& ram = fixture.ram;
    ASSERT_EQ(run(fixture).done, 1);
    FaultyCalls calls;
    calls.failCall("unlinkAt", 1, EACCES);
    {
        PosixFileFunctions files(calls);
        const UndoReport report = undo(files);
        ASSERT_EQ(report.failures.size(), 1u);
        EXPECT_EQ(report.failures[0].error, systemError(EACCES));
        EXPECT_EQ(report.reversed, 0);
    }
    EXPECT_EQ(fixture.folder.contents(), Contents{});
    EXPECT_EQ(ram.contents(), (Contents{{"elka.txt", "tree"}}));
    EXPECT_EQ(state(), RunState::Complete);
    EXPECT_TRUE(undo().failures.empty());
    EXPECT_EQ(fixture.folder.contents(), (Contents{{"Ёлка.txt", "tree"}}));
}

// An undo asked to stop ends after its current step and marks the steps it did; the next undo
// does the rest.
TEST_F(UndoTest, AStoppedUndoMarksWhatItDid) {
    RunFixture fixture(Contents{{"А.txt", "a"}, {"Б.txt", "b"}, {"В.txt", "v"}});
    ASSERT_EQ(run(fixture).done, 3);
    std::atomic<bool> stop = false;
    FaultyCalls calls;
    calls.before("renameAt2", [&] { stop = true; });
    {
        PosixFileFunctions files(calls);
        const UndoReport report = undo(files, &stop);
        EXPECT_TRUE(report.stopped);
        EXPECT_EQ(report.reversed, 1);
        EXPECT_TRUE(report.failures.empty());
    }
    EXPECT_EQ(fixture.folder.contents(),
              (Contents{{"a.txt", "a"}, {"b.txt", "b"}, {"В.txt", "v"}}));
    EXPECT_EQ(state(), RunState::PartlyUndone);
    EXPECT_TRUE(undo().failures.empty());
    EXPECT_EQ(fixture.folder.contents(),
              (Contents{{"А.txt", "a"}, {"Б.txt", "b"}, {"В.txt", "v"}}));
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
    ASSERT_TRUE(undo().failures.empty());
    ASSERT_EQ(fixture.folder.contents(), before);
    dropLines('u');
    PosixFileFunctions files;
    const UndoPlan again = plan(files);
    EXPECT_FALSE(hasWork(again));
    for (const UndoItem& item : again.items) {
        EXPECT_EQ(item.action, UndoAction::Nothing) << undoFrom(again, item);
    }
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

// On a volume whose administrator made a shared trash ($topdir/.Trash, sticky), the replaced
// file goes to the user's folder in it, and comes back from there.
TEST_F(UndoTest, AVolumesSharedTrashKeepsTheReplacedFile) {
    const test::ScratchMount volume(test::ScratchMount::OfSize{1024});
    if (!volume.mounted()) {
        GTEST_SKIP() << volume.why();
    }
    ASSERT_EQ(mkdir(volume.pathOf(".Trash").c_str(), 01777), 0);
    ASSERT_EQ(chmod(volume.pathOf(".Trash").c_str(), 01777), 0);
    RunFixture fixture(Contents{{"Ёлка.txt", "tree"}});
    fixture.port.where = true;
    fixture.port.whereDir = volume.path();
    test::writeFile(volume.pathOf("elka.txt"), "old");
    fixture.port.answers = {DialogAnswer::OK, DialogAnswer::Yes};
    ASSERT_EQ(run(fixture).trashed, 1);
    const std::string trash = volume.pathOf(".Trash/" + std::to_string(geteuid()));
    EXPECT_EQ(test::contentsOf(trash + "/files"), (Contents{{"elka.txt", "old"}}));
    const std::string info = test::readFile(trash + "/info/elka.txt.trashinfo");
    EXPECT_NE(info.find("\nPath=elka.txt\n"), std::string::npos) << info;

    EXPECT_TRUE(undo().failures.empty());
    EXPECT_EQ(fixture.folder.contents(), (Contents{{"Ёлка.txt", "tree"}}));
    EXPECT_EQ(test::readFile(volume.pathOf("elka.txt")), "old");
    EXPECT_EQ(test::contentsOf(trash + "/files"), Contents{});
}

// The newest run is the one to undo: a later run that changed nothing (its names were
// transliterated already) is told as leaving nothing to undo, and never lets an undo reach past
// it unasked; once told so, it hides the earlier run no more. Once that is undone, nothing is
// left.
TEST_F(UndoTest, ARunThatDidNothingIsToldOnceThenTheEarlierRunIsUndone) {
    RunFixture fixture(Contents{{"Ёлка.txt", "tree"}, {"Семья.jpg", "family"}});
    const std::string renaming = run(fixture).journalId;
    ASSERT_FALSE(renaming.empty());
    fixture.port.names = {"elka.txt", "semya.jpg"};
    const BatchReport nothing = run(fixture);
    ASSERT_EQ(nothing.done, 0);
    ASSERT_NE(nothing.journalId, renaming);

    PosixFileFunctions files;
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

// A replace that lost its race (a file written at the name once the old one was in the
// trash): the run fails the file and leaves the old one in the trash. The undo tries to bring
// it back, tells why it cannot while the name is taken, and the run stays partly undone; once
// the name is free, the next undo brings it back.
TEST_F(UndoTest, AFileThatAFailedReplaceLeftInTheTrashIsBroughtBackOrTold) {
    FaultyCalls calls;
    RunFixture fixture(Contents{{"Ёлка.txt", "tree"}}, std::make_unique<PosixFileFunctions>(calls));
    fixture.folder.write("elka.txt", "old");
    fixture.port.answers = {DialogAnswer::OK, DialogAnswer::Yes};
    // The third rename gives the listed file its name: just before it, another takes it.
    calls.before(
        "renameAt2", [&] { fixture.folder.write("elka.txt", "written meanwhile"); }, 3);
    const BatchReport report = run(fixture);
    ASSERT_EQ(report.failed, 1);
    ASSERT_EQ(trashedFiles(), (Contents{{"elka.txt", "old"}}));

    const UndoReport blocked = undo();
    ASSERT_EQ(blocked.failures.size(), 1u);
    EXPECT_EQ(blocked.failures[0].action, UndoAction::NameTaken);
    EXPECT_EQ(blocked.failures[0].to, "elka.txt");
    EXPECT_EQ(state(), RunState::PartlyUndone);
    EXPECT_EQ(trashedFiles(), (Contents{{"elka.txt", "old"}}));

    ASSERT_EQ(std::remove(fixture.folder.pathOf("elka.txt").c_str()), 0);
    const UndoReport restored = undo();
    EXPECT_TRUE(restored.failures.empty());
    EXPECT_EQ(restored.reversed, 1);
    EXPECT_EQ(fixture.folder.contents(), (Contents{{"Ёлка.txt", "tree"}, {"elka.txt", "old"}}));
    EXPECT_EQ(trashedFiles(), Contents{});
    EXPECT_EQ(state(), RunState::Undone);
}

// What stands at a new name instead of the run's file is told as what it is, and left.
struct StrangerCase {
    const char* scenario;
    std::function<void(const ScratchFolder&)> make;  // "stranger", put at "elka.txt" after the run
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
    EXPECT_NE(
        undoNoteLine(report.failures[0], [](std::string_view name) { return std::string(name); })
            .find(GetParam().says),
        std::string::npos);
    EXPECT_EQ(fixture.folder.contents(), before);
}

INSTANTIATE_TEST_SUITE_P(
    AtTheNewName, UndoOfAStranger,
    ::testing::Values(
        StrangerCase{"another_file",
                     [](const ScratchFolder& folder) { folder.write("stranger", "another"); },
                     UndoAction::OtherFile, "под новым именем теперь другой файл"},
        StrangerCase{"a_folder", [](const ScratchFolder& folder) { folder.makeFolder("stranger"); },
                     UndoAction::Folder, "под новым именем теперь папка"}),
    test::ScenarioName());

// A run that an undo holds is refused as being undone, one that its own run holds as going.
TEST_F(UndoTest, ARunHeldByAnUndoIsToldAsBeingUndone) {
    RunFixture fixture(Contents{{"Ёлка.txt", "tree"}});
    const std::string id = run(fixture).journalId;
    PosixFileFunctions files;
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
    PosixFileFunctions files;
    std::vector<std::pair<std::int64_t, std::int64_t>> told;
    const UndoReport report = carryOutUndo(
        plan(files), files, nullptr, nullptr,
        [&](std::int64_t done, std::int64_t total) { told.emplace_back(done, total); });
    EXPECT_EQ(report.reversed, 3);
    EXPECT_EQ(told, (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 3}, {2, 3}, {3, 3}}));
}

}  // namespace
}  // namespace plitvane
