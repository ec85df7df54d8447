// The run where files are most at risk: agreed replaces and their trash, races with other
// processes, full disks, chains of names, other paths to a folder, and a journal that fails.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>

#include "core/errors.h"
#include "core/run/batch_run.h"
#include "core/run/batch_texts.h"
#include "fake_journal_store.h"
#include "faulty_calls.h"
#include "platform/posix/file_functions_posix.h"
#include "run_fixture.h"
#include "scenario_name.h"
#include "scratch_mount.h"
#include "scratch_user_folders.h"
#include "window_texts.h"

namespace plitvane {
namespace {

using test::Contents;
using test::FaultyCalls;
using test::PrintTo;
using test::RunFixture;
using test::ScratchFolder;

const std::string kListed = "Ёлка.txt";
const std::string kNewName = "elka.txt";

// What the home trash keeps: its files by name (their notes aside).
Contents trashedFiles(const test::ScratchUserFolders& user) {
    return test::contentsOf(user.homeTrash() + "/files");
}

// ---- An agreed replace loses no file, whichever call fails ----

struct ReplaceCase {
    const char* scenario;
    ActionMode mode;
    const char* sourceParent;  // the target is a folder of its own under /tmp where it differs
    Contents newSource;        // after the run, where it was done
    Contents newTarget;
};

class BatchRunReplaceFaults : public ::testing::TestWithParam<ReplaceCase> {
  protected:
    // The listed file, a file that is not listed, and the old file at the new name.
    struct Setup {
        test::ScratchUserFolders user;  // a trash of its own, empty
        ScratchFolder source;
        std::optional<ScratchFolder> target;
        FaultyCalls calls;
        PosixFileFunctions files{calls};
        test::FakeWindowPort port;

        explicit Setup(const ReplaceCase& c) : source(c.sourceParent) {
            source.write(kListed, "tree");
            source.write("notes.txt", "notes");
            port.names = {kListed};
            port.sourceDir = source.path();
            port.mode = c.mode;
            if (std::string(c.sourceParent) != "/tmp") {
                target.emplace("/tmp");
                port.where = true;
                port.whereDir = target->path();
            }
            targetFolder().write(kNewName, "old");
            port.answers = {DialogAnswer::OK, DialogAnswer::YesToAll};
        }
        const ScratchFolder& targetFolder() const { return target ? *target : source; }
    };
};

TEST_P(BatchRunReplaceFaults, EveryFileEndsOldOrNewAndTheReportSaysWhich) {
    const ReplaceCase& c = GetParam();
    if (std::string(c.sourceParent) == "/dev/shm" &&
        !test::onDifferentFileSystems("/dev/shm", "/tmp")) {
        GTEST_SKIP() << "needs /dev/shm and /tmp on different file systems";
    }
    int steps = 0;
    {
        Setup setup(c);
        const BatchReport report = BatchRun(setup.port, setup.files);
        ASSERT_EQ(report.done, 1);
        EXPECT_EQ(report.trashed, 1);
        EXPECT_EQ(setup.source.contents(), c.newSource);
        EXPECT_EQ(setup.targetFolder().contents(), c.newTarget);
        EXPECT_EQ(trashedFiles(setup.user), (Contents{{kNewName, "old"}}));
        steps = setup.calls.steps();
    }
    for (int k = 1; k <= steps; ++k) {
        Setup setup(c);
        const Contents oldSource = setup.source.contents();
        const Contents oldTarget = setup.targetFolder().contents();
        setup.calls.failStep(k, EIO);
        const BatchReport report = BatchRun(setup.port, setup.files);
        SCOPED_TRACE("fault at step " + std::to_string(k) + " (" + setup.calls.failedKind() + ")");
        Contents target = setup.targetFolder().contents();
        Contents source = setup.source.contents();
        if (setup.calls.failedKind() == "unlinkAt") {
            // A failing clean-up may leave a hidden temporary behind, never a visible change.
            for (Contents* folder : {&source, &target}) {
                std::erase_if(*folder,
                              [](const auto& e) { return e.first.starts_with(".plitvane-"); });
            }
        }
        if (report.done == 1) {
            EXPECT_EQ(report.failed, 0);
            EXPECT_EQ(report.trashed, 1);
            EXPECT_EQ(source, c.newSource);
            EXPECT_EQ(target, c.newTarget);
            EXPECT_EQ(trashedFiles(setup.user), (Contents{{kNewName, "old"}}));
            continue;
        }
        EXPECT_EQ(report.trashed, 0);
        EXPECT_EQ(source, oldSource);
        // Where the run did not get as far as its file (a folder that could not be opened),
        // there is no note.
        if (report.notDone.empty() || report.notDone[0].trashedAs.empty()) {
            EXPECT_EQ(target, oldTarget);
            EXPECT_EQ(trashedFiles(setup.user), Contents{});
        } else {
            // The old file could not go back to its name: it stays in the trash, and the
            // report says where.
            EXPECT_EQ(report.notDone[0].trashedAs, setup.user.homeTrash() + "/files/" + kNewName);
            Contents withoutOld = oldTarget;
            withoutOld.erase(kNewName);
            EXPECT_EQ(target, withoutOld);
            EXPECT_EQ(trashedFiles(setup.user), (Contents{{kNewName, "old"}}));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Methods, BatchRunReplaceFaults,
    ::testing::Values(ReplaceCase{"rename_in_place",
                                  ActionMode::Rename,
                                  "/tmp",
                                  {{kNewName, "tree"}, {"notes.txt", "notes"}},
                                  {{kNewName, "tree"}, {"notes.txt", "notes"}}},
                      ReplaceCase{"copy_in_place",
                                  ActionMode::Copy,
                                  "/tmp",
                                  {{kListed, "tree"}, {kNewName, "tree"}, {"notes.txt", "notes"}},
                                  {{kListed, "tree"}, {kNewName, "tree"}, {"notes.txt", "notes"}}},
                      ReplaceCase{"move_to_another_file_system",
                                  ActionMode::Rename,
                                  "/dev/shm",
                                  {{"notes.txt", "notes"}},
                                  {{kNewName, "tree"}}}),
    test::ScenarioName());

// ---- Races at the new name ----

// The listed file, and the old file at its new name, which the user agrees to replace; a trash
// of the test's own, and calls that a test can make fail or race.
struct AgreedReplace {
    test::ScratchUserFolders user;
    FaultyCalls calls;
    RunFixture fixture{Contents{{kListed, "tree"}}, std::make_unique<PosixFileFunctions>(calls)};

    AgreedReplace() {
        fixture.folder.write(kNewName, "old");
        fixture.port.answers = {DialogAnswer::OK, DialogAnswer::Yes};
    }
};

// A file put at the new name after the question, before the old one goes to the trash: the trash
// takes exactly what stands there then, the journal says which, and nothing is lost.
TEST(BatchRunReplaceRaces, TheTrashTakesTheFileThatStandsAtTheNameThen) {
    AgreedReplace replace;
    RunFixture& fixture = replace.fixture;
    // The second rename puts the old file in the trash; just before it, another file is
    // written under the name.
    replace.calls.before(
        "renameAt2",
        [&] {
            fixture.folder.write(".writer", "written meanwhile");
            std::rename(fixture.folder.pathOf(".writer").c_str(),
                        fixture.folder.pathOf(kNewName).c_str());
        },
        2);
    test::FakeJournalStore journals;
    const BatchReport report = fixture.run({.journals = &journals});
    EXPECT_EQ(report.done, 1);
    EXPECT_EQ(report.trashed, 1);
    EXPECT_EQ(fixture.folder.contents(), (Contents{{kNewName, "tree"}}));
    EXPECT_EQ(trashedFiles(replace.user), (Contents{{kNewName, "written meanwhile"}}));
    struct stat trashed;
    ASSERT_EQ(stat((replace.user.homeTrash() + "/files/" + kNewName).c_str(), &trashed), 0);
    const std::size_t lastTrashLine = journals.written.rfind("\nt\t0\t");
    ASSERT_NE(lastTrashLine, std::string::npos) << journals.written;
    const std::string line = journals.written.substr(
        lastTrashLine, journals.written.find('\n', lastTrashLine + 1) - lastTrashLine);
    EXPECT_NE(line.find("\t" + std::to_string(trashed.st_ino) + "\t"), std::string::npos) << line;
}

// A file put at the new name once the old one is in the trash: the listed file does not go
// over it; the old file stays in the trash, and the report says so.
TEST(BatchRunReplaceRaces, AFileThatTakesTheFreedNameIsNeitherReplacedNorLost) {
    AgreedReplace replace;
    RunFixture& fixture = replace.fixture;
    replace.calls.before(
        "renameAt2", [&] { fixture.folder.write(kNewName, "written meanwhile"); }, 3);
    const BatchReport report = fixture.run();
    EXPECT_EQ(report.done, 0);
    EXPECT_EQ(report.trashed, 0);
    ASSERT_EQ(report.notDone.size(), 1u);
    EXPECT_EQ(report.notDone[0].error, systemError(EEXIST));
    EXPECT_EQ(report.notDone[0].trashedAs, replace.user.homeTrash() + "/files/" + kNewName);
    EXPECT_NE(completionText(russian(), report).find("остался в корзине"), std::string::npos);
    EXPECT_EQ(fixture.folder.contents(),
              (Contents{{kListed, "tree"}, {kNewName, "written meanwhile"}}));
    EXPECT_EQ(trashedFiles(replace.user), (Contents{{kNewName, "old"}}));
}

// A file layer whose trash moves a kept file on from its reserved place (as Windows' Recycle Bin
// does): the journal's last word on the file names where it went, for the undo to find it.
class TrashThatMovesOn : public PosixFileFunctions {
  public:
    using FileFunctions::replace;
    using PosixFileFunctions::PosixFileFunctions;
    std::string movedTo;

    Transferred replace(Transfer how, const std::string& listed, const std::string& newName,
                        const TrashedFile* kept, const BeforeNaming& beforeNaming) override {
        Transferred result = PosixFileFunctions::replace(how, listed, newName, kept, beforeNaming);
        if (!result.error && kept != nullptr) {
            movedTo = kept->file + ".moved-on";
            if (std::rename(kept->file.c_str(), movedTo.c_str()) == 0) {
                result.trashedAt = movedTo;
            }
        }
        return result;
    }
};

TEST(BatchRunReplaceRaces, AKeptFileThatMovesOnIsJournalledWhereItWent) {
    test::ScratchUserFolders user;
    TrashThatMovesOn files;
    RunFixture fixture(Contents{{kListed, "tree"}});
    fixture.folder.write(kNewName, "old");
    fixture.port.answers = {DialogAnswer::OK, DialogAnswer::Yes};
    test::FakeJournalStore journals;
    const BatchReport report = BatchRun(fixture.port, files, {.journals = &journals});
    EXPECT_EQ(report.done, 1);
    ASSERT_FALSE(files.movedTo.empty());
    EXPECT_EQ(test::readFile(files.movedTo), "old");
    const std::size_t lastTrashLine = journals.written.rfind("\nt\t0\t");
    ASSERT_NE(lastTrashLine, std::string::npos) << journals.written;
    const std::string line = journals.written.substr(
        lastTrashLine, journals.written.find('\n', lastTrashLine + 1) - lastTrashLine);
    EXPECT_NE(line.find("\t" + files.movedTo + "\t"), std::string::npos) << line;
}

// ---- When the trash cannot keep the old file ----

// A full disk while the old file is to be kept: it is not replaced, and the rest of the run is
// not tried.
TEST(BatchRunTrash, AFullDiskWhileKeepingTheOldFileStopsTheRun) {
    test::ScratchUserFolders user;
    FaultyCalls calls;
    calls.failCall("write", 1, ENOSPC);  // the note in the trash
    RunFixture fixture(Contents{{kListed, "tree"}, {"Щука.txt", "pike"}},
                       std::make_unique<PosixFileFunctions>(calls));
    fixture.folder.write(kNewName, "old");
    fixture.port.answers = {DialogAnswer::OK, DialogAnswer::YesToAll};
    const BatchReport report = fixture.run();
    EXPECT_EQ(report.done, 0);
    ASSERT_EQ(report.notDone.size(), 2u);
    EXPECT_EQ(report.notDone[0].outcome, FileOutcome::TrashFailed);
    EXPECT_EQ(report.notDone[0].error, systemError(ENOSPC));
    EXPECT_EQ(report.notDone[1].outcome, FileOutcome::NotAttempted);
    EXPECT_EQ(fixture.folder.contents(),
              (Contents{{kListed, "tree"}, {kNewName, "old"}, {"Щука.txt", "pike"}}));
    EXPECT_EQ(trashedFiles(user), Contents{});
}

// Where no trash can be made (the folder for it is refused), the old file is replaced all the
// same, and the report names it.
TEST(BatchRunTrash, WhereNoTrashCanBeMadeTheReplacedFileIsNamed) {
    AgreedReplace replace;
    RunFixture& fixture = replace.fixture;
    replace.calls.failCall("makeFolder", 1, EACCES);
    const BatchReport report = fixture.run();
    EXPECT_EQ(report.done, 1);
    EXPECT_EQ(report.trashed, 0);
    EXPECT_EQ(report.replacedForGood, std::vector<std::string>{kNewName});
    EXPECT_NE(replacedText(russian(), report)
                  .find("Заменено без возможности вернуть (корзины там нет): 1:\r" + kNewName),
              std::string::npos)
        << replacedText(russian(), report);
    EXPECT_EQ(fixture.folder.contents(), (Contents{{kNewName, "tree"}}));
}

// The real thing: a small file system filled up, the run renaming in a folder on it (which
// needs no room), the home trash on another mount.
TEST(BatchRunTrash, AFullFileSystemKeepsTheOldFileAndStopsTheRun) {
    test::ScratchUserFolders user;
    const test::ScratchMount small(test::ScratchMount::OfSize{64});
    if (!small.mounted()) {
        GTEST_SKIP() << small.why();
    }
    test::writeFile(small.pathOf(kListed), "tree");
    test::writeFile(small.pathOf("Щука.txt"), "pike");
    test::writeFile(small.pathOf(kNewName), "old");
    test::fillUp(small.pathOf("filler"));
    test::FakeWindowPort port;
    port.names = {kListed, "Щука.txt"};
    port.sourceDir = small.path();
    port.answers = {DialogAnswer::OK, DialogAnswer::YesToAll};
    PosixFileFunctions files;
    const BatchReport report = BatchRun(port, files);
    EXPECT_EQ(report.done, 0);
    ASSERT_EQ(report.notDone.size(), 2u);
    EXPECT_EQ(report.notDone[0].outcome, FileOutcome::TrashFailed);
    EXPECT_EQ(report.notDone[0].error, systemError(ENOSPC));
    EXPECT_EQ(report.notDone[1].outcome, FileOutcome::NotAttempted);
    Contents onSmall = test::contentsOf(small.path());
    onSmall.erase("filler");
    std::erase_if(onSmall, [](const auto& e) { return e.first.starts_with(".Trash-"); });
    EXPECT_EQ(onSmall, (Contents{{kListed, "tree"}, {kNewName, "old"}, {"Щука.txt", "pike"}}));
}

// ---- Chains of names ----

// Numbering "0" gives "1 0", which "1 0" leaves for "2 1 0"; every replace agreed to.
struct NumberingChain : RunFixture {
    explicit NumberingChain(PosixCalls& calls)
        : RunFixture(Contents{{"0", "zero"}, {"1 0", "one zero"}},
                     std::make_unique<PosixFileFunctions>(calls)) {
        port.translit = false;
        port.numbers = true;
        port.answers = {DialogAnswer::OK, DialogAnswer::YesToAll};
    }
};

// Numbering "0" gives "1 0", which "1 0" leaves for "2 1 0". Through another path to the same
// folder (a bind mount), where a rename across the two mounts would copy: the folder's own
// descriptor keeps the moves renames, and nothing is asked, trashed or lost.
TEST(BatchRunChains, AChainThroughABindMountOfTheFolderStaysRenames) {
    test::ScratchUserFolders user;
    RunFixture fixture(Contents{{"0", "zero"}, {"1 0", "one zero"}});
    const test::ScratchMount other(test::ScratchMount::BindOf{fixture.folder.path()});
    if (!other.mounted()) {
        GTEST_SKIP() << other.why();
    }
    struct stat zero;
    ASSERT_EQ(stat(fixture.folder.pathOf("0").c_str(), &zero), 0);
    fixture.port.translit = false;
    fixture.port.numbers = true;
    fixture.port.where = true;
    fixture.port.whereDir = other.path();
    fixture.port.answers = {DialogAnswer::OK, DialogAnswer::YesToAll};
    const BatchReport report = fixture.run();
    EXPECT_EQ(fixture.port.overwriteQuestions, 0);
    EXPECT_EQ(report.done, 2);
    EXPECT_EQ(report.trashed + static_cast<std::int64_t>(report.replacedForGood.size()), 0);
    EXPECT_EQ(fixture.folder.contents(), (Contents{{"1 0", "zero"}, {"2 1 0", "one zero"}}));
    struct stat moved;
    ASSERT_EQ(stat(fixture.folder.pathOf("1 0").c_str(), &moved), 0);
    EXPECT_EQ(moved.st_ino, zero.st_ino) << "moved by a copy, not renamed";
}

// The same chain where the holder's move copies (forced here): "0" waits until "1 0" is
// really gone from its name, and the removal of "1 0" checks that the name still holds it.
TEST(BatchRunChains, ANameLeftByAMoveThatCopiedIsTakenOnceItsSourceIsGone) {
    FaultyCalls calls;
    calls.failCall("renameAt2", 1, EXDEV);
    NumberingChain fixture(calls);
    const BatchReport report = fixture.run();
    EXPECT_EQ(fixture.port.overwriteQuestions, 0);
    EXPECT_EQ(report.done, 2);
    EXPECT_EQ(fixture.folder.contents(), (Contents{{"1 0", "zero"}, {"2 1 0", "one zero"}}));
}

// The holder cannot leave: its name is still its own, so the file that waited for it fails as
// a collision with it; no question is asked about replacing a file of the run.
TEST(BatchRunChains, AHolderThatCannotLeaveKeepsItsName) {
    FaultyCalls calls;
    calls.failCall("renameAt2", 1, EACCES);
    NumberingChain fixture(calls);
    const BatchReport report = fixture.run();
    EXPECT_EQ(fixture.port.overwriteQuestions, 0);
    EXPECT_EQ(report.done, 0);
    ASSERT_EQ(report.notDone.size(), 2u);
    EXPECT_EQ(report.notDone[0].listedName, "1 0");
    EXPECT_EQ(report.notDone[0].error, systemError(EACCES));
    EXPECT_EQ(report.notDone[1].listedName, "0");
    EXPECT_EQ(report.notDone[1].outcome, FileOutcome::Collision);
    EXPECT_EQ(report.notDone[1].otherName, "1 0");
    EXPECT_EQ(fixture.folder.contents(), (Contents{{"0", "zero"}, {"1 0", "one zero"}}));
}

// ---- A journal that fails ----

// A journal whose writes fail after its first: the steps done since its last write may be
// missing from it, and the report says how many and where the journal is.
TEST(BatchRunJournalEnd, AJournalThatCannotBeFinishedIsTold) {
    RunFixture fixture(Contents{{kListed, "tree"}, {"Щука.txt", "pike"}});
    test::FakeJournalStore journals;
    journals.failure = systemError(ENOSPC);
    journals.failingWrite = 2;
    const BatchReport report = fixture.run({.journals = &journals});
    EXPECT_EQ(report.done, 2);
    EXPECT_EQ(report.journalError, systemError(ENOSPC));
    EXPECT_EQ(report.journalMissing, 2);
    const std::string told = journalUnfinishedText(russian(), report);
    EXPECT_NE(told.find("/journals"), std::string::npos) << told;
    EXPECT_NE(told.find("2 обработанных файлов"), std::string::npos) << told;
    EXPECT_NE(completionText(russian(), report).find(told), std::string::npos);
}

}  // namespace
}  // namespace plitvane
