// Undo where it needs this system's own calls: faults through its seam, a second file system
// (/dev/shm), links, the trash's own folders and a volume's shared trash.
#include "core/errors.h"
#include "core/undo/run_undo.h"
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
#include "undo_fixture.h"

namespace plitvane {
namespace {

using test::Contents;
using test::FaultyCalls;
using test::PrintTo;
using test::RunFixture;
using test::ScratchFolder;
using test::UndoTest;

// A file to be moved from the disk (/tmp) to RAM (/dev/shm), another file system.
struct MovedToRam : RunFixture {
    ScratchFolder ram{"/dev/shm"};

    MovedToRam() : RunFixture(Contents{{"Ёлка.txt", "tree"}}) {
        port.where = true;
        port.whereDir = ram.path();
    }
};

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
    const std::string trashed = user.keptElsewherePath("elka.txt");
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
    EXPECT_EQ(restored.reversed, 0);  // the run's own file was back already
    EXPECT_EQ(restored.restored, 1);
    EXPECT_EQ(fixture.folder.contents(), (Contents{{"Ёлка.txt", "tree"}, {"elka.txt", "old"}}));
    EXPECT_EQ(trashedFiles(), Contents{});
    EXPECT_EQ(state(), RunState::Undone);
}

}  // namespace
}  // namespace plitvane
