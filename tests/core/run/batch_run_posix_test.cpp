// The runs whose tests need this system's own calls: faults through its seam, links, names
// that are not UTF-8, a second file system (/dev/shm), a dead process's temporaries.
#include "core/errors.h"
#include "core/run/batch_run.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "core/run/batch_texts.h"
#include "dead_process.h"
#include "fake_journal_store.h"
#include "fake_window_port.h"
#include "faulty_calls.h"
#include "names/name_text.h"
#include "platform/posix/file_functions_posix.h"
#include "run_fixture.h"
#include "scenario_name.h"
#include "scratch_folder.h"
#include "scratch_user_folders.h"
#include "window_texts.h"

namespace plitvane {
namespace {

using test::Contents;
using test::FakeWindowPort;
using test::PrintTo;
using test::RunFixture;
using test::ScratchFolder;
using Log = std::vector<std::string>;

const std::string kIdle = std::string("caption:Поехали!");

// Three files on RAM (/dev/shm) to be moved to the disk (/tmp), and a port that asks for it.
struct MoveToAnotherFileSystem {
    ScratchFolder source{"/dev/shm"};
    ScratchFolder destination{"/tmp"};
    FakeWindowPort port;

    MoveToAnotherFileSystem() {
        for (const char* name : {"А.txt", "Б.txt", "В.txt"}) {
            source.write(name, name);
            port.names.emplace_back(name);
        }
        port.sourceDir = source.path();
        port.where = true;
        port.whereDir = destination.path();
    }
};

TEST(BatchRun, TwoNamesGivingOneNewNameFailTheSecondAsACollision) {
    RunFixture fixture(Contents{{"Ёж.txt", "first"}, {"ёж.txt", "second"}});
    fixture.port.names = {"Ёж.txt", "ёж.txt"};
    fixture.port.answers = {DialogAnswer::OK, DialogAnswer::YesToAll};
    const BatchReport report = fixture.run();
    EXPECT_EQ(fixture.port.overwriteQuestions, 0);
    EXPECT_EQ(report.done, 1);
    ASSERT_EQ(report.notDone.size(), 1u);
    EXPECT_EQ(report.notDone[0].outcome, FileOutcome::Collision);
    EXPECT_EQ(report.notDone[0].otherName, "Ёж.txt");
    EXPECT_EQ(fixture.folder.contents(), (Contents{{"ezh.txt", "first"}, {"ёж.txt", "second"}}));
}

// A full disk dooms the rest of the run: the later files are not tried, and say so.
TEST(BatchRun, AFullDiskStopsTheRun) {
    test::FaultyCalls calls;
    calls.failCall("renameAt2", 2, ENOSPC);
    RunFixture fixture(Contents{{"А.txt", "А.txt"}, {"Б.txt", "Б.txt"}, {"В.txt", "В.txt"}},
                       std::make_unique<PosixFileFunctions>(calls));
    const BatchReport report = fixture.run();
    EXPECT_EQ(report.done, 1);
    ASSERT_EQ(report.notDone.size(), 2u);
    EXPECT_EQ(report.notDone[0].outcome, FileOutcome::Failed);
    EXPECT_EQ(report.notDone[0].error, systemError(ENOSPC));
    EXPECT_EQ(report.notDone[1].outcome, FileOutcome::NotAttempted);
    EXPECT_EQ(report.notDone[1].listedName, "В.txt");
    EXPECT_EQ(fixture.folder.contents(),
              (Contents{{"a.txt", "А.txt"}, {"Б.txt", "Б.txt"}, {"В.txt", "В.txt"}}));
}

// Б.txt links to b.txt: with consent to replace, b.txt would become a link to itself and its
// content be gone. The link is that file: passed over.
TEST(BatchRun, ALinkIsNeverRenamedOverItsOwnPointee) {
    RunFixture fixture(Contents{{"b.txt", "content"}});
    fixture.folder.makeLink("Б.txt", "b.txt");
    fixture.port.names = {"b.txt", "Б.txt"};
    fixture.port.answers = {DialogAnswer::OK, DialogAnswer::YesToAll};
    const BatchReport report = fixture.run();
    EXPECT_EQ(fixture.folder.contents(), (Contents{{"b.txt", "content"}, {"Б.txt", "-> b.txt"}}));
    EXPECT_EQ(report.failed, 0);
    ASSERT_EQ(report.notDone.size(), 2u);
    EXPECT_EQ(report.notDone[1].outcome, FileOutcome::LinkToTarget);
}

// Two hard links of one file, A.txt and a.txt: renaming one onto the other does nothing in the
// kernel, so it must not be reported done; both names stay.
TEST(BatchRun, ANewNameThatIsAnotherLinkOfTheFileFails) {
    RunFixture fixture(Contents{{"a.txt", "one file"}});
    ASSERT_EQ(link(fixture.folder.pathOf("a.txt").c_str(), fixture.folder.pathOf("A.txt").c_str()),
              0);
    fixture.port.names = {"A.txt", "a.txt"};
    fixture.port.answers = {DialogAnswer::OK, DialogAnswer::YesToAll};
    const BatchReport report = fixture.run();
    EXPECT_EQ(report.done, 0);
    EXPECT_EQ(report.failed, 1);
    ASSERT_EQ(report.notDone.size(), 2u);
    EXPECT_EQ(report.notDone[1].listedName, "A.txt");
    EXPECT_EQ(report.notDone[1].outcome, FileOutcome::SameFile);
    EXPECT_EQ(fixture.folder.contents(), (Contents{{"A.txt", "one file"}, {"a.txt", "one file"}}));
}

// A request to stop is seen between files: what was done stays done, the rest is untouched
// and told as stopped.
// The caption stays at the last file really taken, and the report tells the files held back in
// one line.
TEST(BatchRun, AStopRequestEndsTheRunAfterTheCurrentFile) {
    std::atomic<bool> stop = false;
    test::FaultyCalls calls;
    calls.before("renameAt2", [&] { stop = true; });
    RunFixture fixture(Contents{{"А.txt", "А.txt"}, {"Б.txt", "Б.txt"}, {"В.txt", "В.txt"}},
                       std::make_unique<PosixFileFunctions>(calls));
    const BatchReport report = fixture.run({.stop = &stop});
    EXPECT_TRUE(report.stopped);
    EXPECT_EQ(report.done, 1);
    ASSERT_EQ(report.notDone.size(), 2u);
    EXPECT_EQ(report.notDone[0].outcome, FileOutcome::Stopped);
    EXPECT_EQ(fixture.folder.contents(),
              (Contents{{"a.txt", "А.txt"}, {"Б.txt", "Б.txt"}, {"В.txt", "В.txt"}}));
    const Log& log = fixture.port.log;
    EXPECT_EQ(log[log.size() - 5], "caption:1 из 3");
    // The stop heads the message, and the files it held back are counted once, apart.
    const std::string completion = log[log.size() - 4];
    EXPECT_TRUE(completion.starts_with(std::string("info:\rОбработка остановлена.\r")))
        << completion;
    EXPECT_TRUE(completion.ends_with("Готово: 1, пропущено: 0, ошибок: 0, не начато: 2.\r"))
        << completion;
    EXPECT_EQ(completion.find(std::string_view("\rОбработка файлов закончена :)\r")),
              std::string::npos)
        << completion;
}

// Moves across file systems remove their sources after one flush for the group; a source that
// cannot be removed then takes its copy back and is told as failed.
TEST(BatchRun, AMoveAcrossFileSystemsWhoseSourceStaysIsUndone) {
    if (!test::onDifferentFileSystems("/dev/shm", "/tmp")) {
        GTEST_SKIP() << "needs /dev/shm and /tmp on different file systems";
    }
    MoveToAnotherFileSystem move;
    test::FaultyCalls calls;
    calls.failCall("unlinkAt", 2, EACCES);  // the second source removal
    PosixFileFunctions files(calls);
    const BatchReport report = BatchRun(move.port, files);
    EXPECT_EQ(report.done, 2);
    ASSERT_EQ(report.notDone.size(), 1u);
    EXPECT_EQ(report.notDone[0].listedName, "Б.txt");
    EXPECT_EQ(report.notDone[0].error, systemError(EACCES));
    EXPECT_EQ(move.source.contents(), (Contents{{"Б.txt", "Б.txt"}}));
    EXPECT_EQ(move.destination.contents(), (Contents{{"a.txt", "А.txt"}, {"v.txt", "В.txt"}}));
}

// A hidden temporary left by a killed run is removed by the next run there, which says so.
TEST(BatchRun, LeftoversOfAKilledRunAreRemovedAndTold) {
    const pid_t dead = test::deadProcessId();
    ASSERT_NE(dead, 0);
    RunFixture fixture(Contents{{"Щука.txt", "pike"}});
    fixture.folder.write(".plitvane-" + std::to_string(dead) + "-1.tmp", "half a copy");
    const BatchReport report = fixture.run();
    EXPECT_EQ(report.staleTemporariesRemoved, 1);
    EXPECT_EQ(fixture.folder.contents(), (Contents{{"schuka.txt", "pike"}}));
    const std::string completion = fixture.port.log[fixture.port.log.size() - 4];
    EXPECT_NE(completion.find(staleTemporariesText(russian(), 1)), std::string::npos) << completion;
}

TEST(BatchRun, AVanishedSourceFolderStopsBeforeTheStartQuestion) {
    RunFixture fixture(Contents{{"a.txt", "a"}, {"b.txt", "b"}});
    fixture.port.sourceDir = fixture.folder.pathOf("gone");
    const BatchReport report = fixture.run();
    EXPECT_EQ(report.ending, RunEnding::FolderUnavailable);
    EXPECT_EQ(report.unavailableFolder, fixture.folder.pathOf("gone"));
    EXPECT_EQ(fixture.port.log,
              (Log{"enabled:0",
                   "info:" + folderUnavailableText(russian(), fixture.folder.pathOf("gone"),
                                                   systemError(ENOENT)),
                   "enabled:1", kIdle}));
}

// Another process creates the target between the listing and the move: it is not replaced.
TEST(BatchRun, ATargetThatAppearsDuringTheRunIsNotReplacedUnasked) {
    test::FaultyCalls calls;
    RunFixture fixture(Contents{{"Щука.txt", "pike"}}, std::make_unique<PosixFileFunctions>(calls));
    calls.before("renameAt2", [&] { fixture.folder.write("schuka.txt", "someone else's"); });
    fixture.port.answers = {DialogAnswer::OK, DialogAnswer::No};
    const BatchReport report = fixture.run();
    EXPECT_EQ(fixture.port.overwriteQuestions, 1);
    EXPECT_EQ(report.passedOver, 1);
    EXPECT_EQ(fixture.folder.contents(),
              (Contents{{"Щука.txt", "pike"}, {"schuka.txt", "someone else's"}}));
}

// Agreed replacement whose move fails: the old target survives, and the failure is told.
TEST(BatchRun, AFailedReplaceKeepsTheOldTarget) {
    test::FaultyCalls calls;
    calls.failCall("renameAt2", 3, EACCES);  // the no-replace try, the old file to the trash
    RunFixture fixture(Contents{{"Щука.txt", "pike"}}, std::make_unique<PosixFileFunctions>(calls));
    fixture.folder.write("schuka.txt", "old");
    fixture.port.answers = {DialogAnswer::OK, DialogAnswer::Yes};
    const BatchReport report = fixture.run();
    ASSERT_EQ(report.notDone.size(), 1u);
    EXPECT_EQ(report.notDone[0].error, systemError(EACCES));
    EXPECT_EQ(report.notDone[0].trashedAs, "");  // back at its name
    EXPECT_EQ(fixture.folder.contents(), (Contents{{"Щука.txt", "pike"}, {"schuka.txt", "old"}}));
}

// A listed file whose name needs no change, replaced as agreed by another listed file: its note
// says where it went, not that its name stays.
TEST(BatchRun, AListedFileReplacedAsAgreedIsToldAsReplaced) {
    test::ScratchUserFolders user;
    RunFixture fixture(Contents{{"Ёлка.txt", "tree"}, {"elka.txt", "old"}});
    fixture.port.answers = {DialogAnswer::OK, DialogAnswer::Yes};
    const BatchReport report = fixture.run();
    EXPECT_EQ(fixture.folder.contents(), (Contents{{"elka.txt", "tree"}}));
    ASSERT_EQ(report.notDone.size(), 1u);
    EXPECT_EQ(noteLine(russian(), report.notDone[0], nameToDisplayUtf8),
              "elka.txt → elka.txt: заменён файлом Ёлка.txt и отправлен в корзину");
    EXPECT_EQ(report.trashed, 1);
}

TEST(BatchRun, LegacyNamesAreRenamedByTheirBytes) {
    const std::string legacy =
        "\xCE\xF2\xF7\xB8\xF2 \xB9"
        "5.doc";  // "Отчёт №5.doc", Windows-1251
    RunFixture fixture(Contents{{legacy, "report"}});
    fixture.run();
    EXPECT_EQ(fixture.folder.contents(), (Contents{{"otchet-5.doc", "report"}}));
}

// Moves across file systems: no source is removed before the journal lines that tell where its
// file went are on stable storage.
TEST(BatchRunJournal, SourcesGoOnlyOnceTheJournalIsSecured) {
    if (!test::onDifferentFileSystems("/dev/shm", "/tmp")) {
        GTEST_SKIP() << "needs /dev/shm and /tmp on different file systems";
    }
    MoveToAnotherFileSystem move;
    test::FakeJournalStore journals;
    std::string securedAtFirstRemoval = "(no removal)";
    test::FaultyCalls calls;
    calls.before("unlinkAt", [&] { securedAtFirstRemoval = journals.secured; });
    PosixFileFunctions files(calls);
    RunSettings settings;
    settings.journals = &journals;
    const BatchReport report = BatchRun(move.port, files, settings);
    EXPECT_EQ(report.done, 3);
    EXPECT_EQ(move.source.contents(), Contents{});
    // A move that copied tells the file it made before that file has its name, and is told
    // done only once its source is gone.
    for (const char* line : {"s\t0\tmove\t", "s\t2\tmove\t", "\nc\t0\t", "\nc\t2\t"}) {
        EXPECT_NE(securedAtFirstRemoval.find(line), std::string::npos) << line << " in:\n"
                                                                       << securedAtFirstRemoval;
    }
    EXPECT_EQ(securedAtFirstRemoval.find("\nd\t"), std::string::npos) << securedAtFirstRemoval;
}

// A leading dot hides a file here, not on Windows.
TEST(BatchRun, ANameThatWouldHideTheFileIsPassedOverAndTold) {
    RunFixture fixture(Contents{{"!!!.txt", "bangs"}, {"ъ.txt", "sign"}});
    const BatchReport report = fixture.run();
    EXPECT_EQ(report.passedOver, 2);
    ASSERT_EQ(report.notDone.size(), 2u);
    EXPECT_EQ(report.notDone[0].outcome, FileOutcome::HiddenName);
    EXPECT_EQ(report.notDone[0].newName, ".txt");
    EXPECT_EQ(fixture.folder.contents(), (Contents{{"!!!.txt", "bangs"}, {"ъ.txt", "sign"}}));
}

}  // namespace
}  // namespace plitvane
