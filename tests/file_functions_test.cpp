/*
 * Tests moving, copying and replacing files through PosixFileFunctions on real scratch folders.
 * The central test counts the calls of a faultless run, then repeats the operation once for each
 * of them with that call failing, and demands that the folders agree with the result returned. The
 * others run on the real calls and cover what faults don't show: occupied names, links,
 * permissions and times, separate file systems, names that aren't UTF-8, and files that report no
 * size. In all of them openFolders comes first, because the later calls give only names within the
 * two opened folders.
 */
#include "batch/file_functions_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>

#include "faulty_calls.h"
#include "scenario_name.h"
#include "scratch_folder.h"

namespace plitvane {
namespace {

using test::FaultyCalls;
using test::PrintTo;
using test::ScratchFolder;
using Contents = std::map<std::string, std::string>;

const std::string kListed = "Фото.jpg";
const std::string kNewName = "foto.jpg";
const std::string kSource = "the listed file";
const std::string kOldTarget = "the old target";
const std::string kBystander = "a file nobody touches";

// A source folder with the listed file and a bystander; a target folder, empty or holding the
// old target.
struct Fixture {
    ScratchFolder source;
    ScratchFolder target;

    // The bystander always stands in the source, so an operation that touches more than the listed
    // file shows up when the contents are compared.
    explicit Fixture(bool withTarget) {
        source.write(kListed, kSource);
        source.write("other.txt", kBystander);
        if (withTarget) {
            target.write(kNewName, kOldTarget);
        }
    }
};

// One way through the code: the operation asked for, plus the errors that push it off its first
// choice.
struct FaultScenario {
    const char* scenario;
    Transfer how;
    bool replace;                       // replace an old target; else transfer to a free name
    std::map<std::string, int> forced;  // the first call of a kind fails so: forces a path
};

class FileFunctionsFaults : public ::testing::TestWithParam<FaultScenario> {
  protected:
    // Runs the scenario with the k-th call failing (none with k = 0); returns the result.
    int runWithFaultAt(Fixture& fixture, int k, FaultyCalls& calls) {
        // Forced errors stay in place during the sweep. If step k is itself the forced call, it
        // fails with EIO instead, so the way that the scenario normally takes may not be reached
        // in that round.
        for (const auto& [kind, error] : GetParam().forced) {
            calls.failCall(kind, 1, error);
        }
        if (k > 0) {
            calls.failStep(k, EIO);
        }
        PosixFileFunctions files(calls);
        // A failure to open the folders is returned like any other, so those calls are part of the
        // sweep as well.
        int result = files.openFolders(fixture.source.path(), fixture.target.path());
        if (result == 0) {
            result = GetParam().replace ? files.replace(GetParam().how, kListed, kNewName)
                                        : files.transfer(GetParam().how, kListed, kNewName);
        }
        return result;
    }
};

// Whatever step fails, each file ends in its old state or its new state, and the result says
// which: success only with the new state, an error only with the old one.
TEST_P(FileFunctionsFaults, EveryStepFailingLeavesOldStateAndSaysSo) {
    const FaultScenario& scenario = GetParam();
    const Contents oldSource{{kListed, kSource}, {"other.txt", kBystander}};
    const Contents oldTarget = scenario.replace ? Contents{{kNewName, kOldTarget}} : Contents{};
    // A move takes the listed file out of the source; a copy leaves the source as it was. The
    // target ends the same for both.
    const Contents newSource =
        scenario.how == Transfer::Move ? Contents{{"other.txt", kBystander}} : oldSource;
    const Contents newTarget{{kNewName, kSource}};

    // The run without a step fault proves that the scenario works at all, and its number of calls
    // is the range of k below.
    int steps = 0;
    {
        Fixture fixture(scenario.replace);
        FaultyCalls calls;
        ASSERT_EQ(runWithFaultAt(fixture, 0, calls), 0);
        EXPECT_EQ(fixture.source.contents(), newSource);
        EXPECT_EQ(fixture.target.contents(), newTarget);
        steps = calls.steps();
    }
    for (int k = 1; k <= steps; ++k) {
        // Each round needs new folders and new counters: a round that succeeded has already
        // changed the files, and step numbers must start from 1 again.
        Fixture fixture(scenario.replace);
        FaultyCalls calls;
        const int result = runWithFaultAt(fixture, k, calls);
        Contents target = fixture.target.contents();
        // Only a failed unlinkAt excuses a leftover. After any other failed call a temporary file
        // still in the target fails the comparison.
        if (calls.failedKind() == "unlinkAt") {
            // A failing clean-up may leave a hidden temporary behind, never a visible change.
            std::erase_if(target, [](const auto& e) { return e.first.starts_with(".plitvane-"); });
        }
        SCOPED_TRACE("fault at step " + std::to_string(k) + " (" + calls.failedKind() + ")");
        // Success is allowed despite the fault, since another way may have finished the work, but
        // then both folders must be in the new state.
        if (result == 0) {
            EXPECT_EQ(fixture.source.contents(), newSource);
            EXPECT_EQ(target, newTarget);
        } else {
            EXPECT_EQ(fixture.source.contents(), oldSource);
            EXPECT_EQ(target, oldTarget);
        }
    }
}

// A forced error hits just the first call of its kind. In the case without links, the first
// renameAt2 fails with EINVAL and linkAt with EPERM, while a second renameAt2 would reach the
// system. EXDEV stands in for two file systems.
INSTANTIATE_TEST_SUITE_P(
    Paths, FileFunctionsFaults,
    ::testing::Values(
        FaultScenario{"move_by_rename", Transfer::Move, false, {}},
        FaultScenario{
            "move_by_link_without_noreplace", Transfer::Move, false, {{"renameAt2", EINVAL}}},
        FaultScenario{"move_by_checked_rename_without_links",
                      Transfer::Move,
                      false,
                      {{"renameAt2", EINVAL}, {"linkAt", EPERM}}},
        FaultScenario{"move_across_file_systems", Transfer::Move, false, {{"renameAt2", EXDEV}}},
        FaultScenario{"copy_by_copy_range", Transfer::Copy, false, {}},
        FaultScenario{"copy_by_read_write", Transfer::Copy, false, {{"copyFileRange", EXDEV}}},
        FaultScenario{"replace_by_rename", Transfer::Move, true, {}},
        FaultScenario{"replace_across_file_systems", Transfer::Move, true, {{"renameAt2", EXDEV}}},
        FaultScenario{"replace_by_copy", Transfer::Copy, true, {}}),
    test::ScenarioName());

TEST(FileFunctions, TransferNeverReplacesWhateverStandsAtTheTarget) {
    for (const Transfer how : {Transfer::Move, Transfer::Copy}) {
        for (int variant = 0; variant < 3; ++variant) {
            Fixture fixture(false);
            if (variant == 0) {
                fixture.target.write(kNewName, kOldTarget);
            } else if (variant == 1) {
                // A check that follows links would find nothing here and take the name for free.
                fixture.target.makeLink(kNewName, "nowhere");  // a dangling link
            } else {
                fixture.target.makeFolder(kNewName);
            }
            const Contents before = fixture.target.contents();
            PosixFileFunctions files;
            ASSERT_EQ(files.openFolders(fixture.source.path(), fixture.target.path()), 0);
            // The exact error matters: callers can tell an occupied name from other failures only
            // by EEXIST.
            EXPECT_EQ(files.transfer(how, kListed, kNewName), EEXIST);
            EXPECT_EQ(fixture.target.contents(), before);
            EXPECT_EQ(test::readFile(fixture.source.pathOf(kListed)), kSource);
        }
    }
}

TEST(FileFunctions, ExamineTargetTellsFileFolderLinkAndTheListedFileItself) {
    ScratchFolder folder;
    folder.write("a.txt", "a");
    folder.write("b.txt", "b");
    folder.makeFolder("dir");
    folder.makeLink("to-dir", "dir");
    folder.makeLink("to-b", "b.txt");
    folder.makeLink("dangling", "nowhere");
    // A hard link shares the inode of a.txt, so it is the listed file under a second name, and no
    // comparison of names could show that.
    ASSERT_EQ(link(folder.pathOf("a.txt").c_str(), folder.pathOf("hard-a").c_str()), 0);
    PosixFileFunctions files;
    ASSERT_EQ(files.openFolders(folder.path(), folder.path()), 0);
    // Links to something are told by what they lead to. The dangling one still occupies its name,
    // so it counts as a file and not as absent.
    const std::pair<const char*, TargetKind> cases[] = {
        {"b.txt", TargetKind::File},       {"dir", TargetKind::Folder},
        {"to-dir", TargetKind::Folder},    {"to-b", TargetKind::File},
        {"dangling", TargetKind::File},    {"free.txt", TargetKind::Absent},
        {"a.txt", TargetKind::ListedFile}, {"hard-a", TargetKind::ListedFile},
    };
    for (const auto& [name, kind] : cases) {
        EXPECT_EQ(files.examineTarget("a.txt", name).kind, kind) << name;
    }
}

TEST(FileFunctions, CopyKeepsPermissionBitsAndModificationTime) {
    Fixture fixture(false);
    const std::string source = fixture.source.pathOf(kListed);
    // Set with chmod, since the mode given when a file is created is cut down by the umask.
    ASSERT_EQ(chmod(source.c_str(), 0640), 0);
    // The first entry is the access time, the second the modification time; only the second is
    // checked below. Its nanoseconds aren't zero, so a copy that kept whole seconds would fail.
    const struct timespec times[2] = {{1000000000, 0}, {1234567890, 123456789}};
    ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
    PosixFileFunctions files;
    ASSERT_EQ(files.openFolders(fixture.source.path(), fixture.target.path()), 0);
    ASSERT_EQ(files.transfer(Transfer::Copy, kListed, kNewName), 0);
    struct stat copy;
    ASSERT_EQ(stat(fixture.target.pathOf(kNewName).c_str(), &copy), 0);
    // The mask drops the file type bits, which st_mode holds next to the permissions.
    EXPECT_EQ(copy.st_mode & 07777, 0640u);
    EXPECT_EQ(copy.st_mtim.tv_sec, 1234567890);
    EXPECT_EQ(copy.st_mtim.tv_nsec, 123456789);
}

// The real thing: a move from RAM (/dev/shm) to the disk (/tmp) copies, then removes.
TEST(FileFunctions, MoveAndReplaceAcrossRealFileSystems) {
    struct stat shm;
    struct stat tmp;
    // Equal device numbers mean one file system, where a plain rename would do and the test would
    // prove nothing, so it is skipped.
    if (stat("/dev/shm", &shm) != 0 || stat("/tmp", &tmp) != 0 || shm.st_dev == tmp.st_dev) {
        GTEST_SKIP() << "needs /dev/shm and /tmp on different file systems";
    }
    ScratchFolder source("/dev/shm");
    ScratchFolder target("/tmp");
    source.write("a.txt", "first");
    source.write("b.txt", "second");
    target.write("b.txt", "old");
    PosixFileFunctions files;
    ASSERT_EQ(files.openFolders(source.path(), target.path()), 0);
    EXPECT_EQ(files.transfer(Transfer::Move, "a.txt", "a.txt"), 0);
    // The refused move must leave b.txt in the source, or the replace on the next line would have
    // nothing to move.
    EXPECT_EQ(files.transfer(Transfer::Move, "b.txt", "b.txt"), EEXIST);
    EXPECT_EQ(files.replace(Transfer::Move, "b.txt", "b.txt"), 0);
    EXPECT_EQ(source.contents(), Contents{});
    EXPECT_EQ(target.contents(), (Contents{{"a.txt", "first"}, {"b.txt", "second"}}));
}

TEST(FileFunctions, NamesThatAreNotUtf8KeepTheirBytes) {
    ScratchFolder folder;
    const std::string legacy = "\xCE\xF2\xF7\xB8\xF2.txt";  // "Отчёт.txt" in Windows-1251
    folder.write(legacy, "report");
    PosixFileFunctions files;
    ASSERT_EQ(files.openFolders(folder.path(), folder.path()), 0);
    // The byte FF never occurs in UTF-8, so the new name can't have passed through a conversion
    // and come back the same.
    ASSERT_EQ(files.transfer(Transfer::Copy, legacy, "\xFF\xFE.txt"), 0);
    EXPECT_EQ(folder.contents(), (Contents{{legacy, "report"}, {"\xFF\xFE.txt", "report"}}));
}

}  // namespace
}  // namespace plitvane

namespace plitvane {
namespace {

// Pseudo files say they are empty and are not: their text is copied all the same; an empty
// file stays empty.
TEST(FileFunctions, CopiesReadFilesThatClaimNoSizeToTheirEnd) {
    test::ScratchFolder target;
    PosixFileFunctions files;
    // The kernel makes up the text of /proc files when they are read and reports their size as 0,
    // so a copy that trusts the size would come out empty.
    ASSERT_EQ(files.openFolders("/proc/self", target.path()), 0);
    ASSERT_EQ(files.transfer(Transfer::Copy, "status", "status.txt"), 0);
    // Only the start is compared, because the rest of the status text can differ from one read to
    // the next.
    EXPECT_EQ(test::readFile(target.pathOf("status.txt")).rfind("Name:", 0), 0u);

    test::ScratchFolder source;
    source.write("empty", "");
    // The same object is pointed at another source here, so openFolders must also work when
    // folders are already open.
    ASSERT_EQ(files.openFolders(source.path(), target.path()), 0);
    // Reading to the end meets the end at once here, and that has to count as success with nothing
    // written.
    ASSERT_EQ(files.transfer(Transfer::Copy, "empty", "empty"), 0);
    EXPECT_EQ(test::readFile(target.pathOf("empty")), "");
}

}  // namespace
}  // namespace plitvane
