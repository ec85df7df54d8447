/*
 * Runs PosixFileFunctions on real scratch folders and compares what the folders hold afterwards
 * with the old or the new state. The order of calls is openFolders first, then examineTarget,
 * transfer or replace, and settleMoves last, because a transfer that moved by copying removes its
 * source only when it is settled. Tests that need a rare path or moment pass in a FaultyCalls,
 * which fails chosen system calls or runs a hook before one. Tests that need two real file systems
 * use /dev/shm and /tmp, and are skipped where both are the same one.
 */
#include "platform/posix/file_functions_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "dead_process.h"
#include "faulty_calls.h"
#include "scenario_name.h"
#include "scratch_folder.h"

namespace plitvane {
namespace {

using test::FaultyCalls;
using test::PrintTo;
using test::ScratchFolder;
using Contents = std::map<std::string, std::string>;

// Differs from the new name, so a file left under the wrong name shows in the contents.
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

    // The bystander is written in each variant, so a call that touches more than the listed file
    // changes the source contents and fails the comparison.
    explicit Fixture(bool withTarget) {
        source.write(kListed, kSource);
        source.write("other.txt", kBystander);
        if (withTarget) {
            target.write(kNewName, kOldTarget);
        }
    }
};

struct FaultScenario {
    const char* scenario;
    Transfer how;
    bool replace;                       // replace an old target; else transfer to a free name
    // Keys are the call names FaultyCalls knows, values are errno codes. An empty map leaves the
    // first choice of path open.
    std::map<std::string, int> forced;  // the first call of a kind fails so: forces a path
};

class FileFunctionsFaults : public ::testing::TestWithParam<FaultScenario> {
  protected:
    // Runs the scenario with the k-th call failing (none with k = 0); returns the result.
    std::error_code runWithFaultAt(Fixture& fixture, int k, FaultyCalls& calls) {
        // Set for k = 0 as well, so the run that counts the steps takes the same path as the runs
        // that fail one of them.
        for (const auto& [kind, error] : GetParam().forced) {
            calls.failCall(kind, 1, error);
        }
        if (k > 0) {
            // EIO is not among the errors the table uses to force a path, so this fault stands for
            // a plain failure at that step.
            calls.failStep(k, EIO);
        }
        // Lives only inside this function, so it is already destroyed when the caller looks at the
        // folders.
        PosixFileFunctions files(calls);
        std::error_code result =
            files.openFolders(fixture.source.path(), fixture.target.path()).error;
        // With the folders not open there is nothing to transfer, and the error of openFolders is
        // the result.
        if (!result) {
            result = GetParam().replace ? files.replace(GetParam().how, kListed, kNewName).error
                                        : files.transfer(GetParam().how, kListed, kNewName).error;
        }
        // A move across file systems is whole once its source is gone.
        for (const UnsettledMove& move : files.settleMoves({})) {
            // Overrides the success that transfer reported. Without this, a move whose source
            // could not be removed would pass as done and be compared with the wrong state.
            result = move.error;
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
    // Only a move takes the listed file away; the bystander stays in both cases.
    const Contents newSource =
        scenario.how == Transfer::Move ? Contents{{"other.txt", kBystander}} : oldSource;
    // The same for a free name and for a replace, where the old target's bytes have to be gone.
    const Contents newTarget{{kNewName, kSource}};

    int steps = 0;
    {
        Fixture fixture(scenario.replace);
        FaultyCalls calls;
        // Fatal on failure, because the step count of a run that broke off would not cover the
        // whole path.
        ASSERT_EQ(runWithFaultAt(fixture, 0, calls), std::error_code());
        EXPECT_EQ(fixture.source.contents(), newSource);
        EXPECT_EQ(fixture.target.contents(), newTarget);
        // The number of calls in a run without an added fault sets how many runs follow.
        steps = calls.steps();
    }
    // Starts at 1, since 0 means no fault. With 9 steps this makes nine runs, each on fresh
    // folders, so one fault cannot colour the next.
    for (int k = 1; k <= steps; ++k) {
        Fixture fixture(scenario.replace);
        FaultyCalls calls;
        const std::error_code result = runWithFaultAt(fixture, k, calls);
        Contents target = fixture.target.contents();
        // Excused only when the failed call was the removal itself. A temporary left after any
        // other fault stays in the map and fails the comparison.
        if (calls.failedKind() == "unlinkAt") {
            // A failing clean-up may leave a hidden temporary behind, never a visible change.
            std::erase_if(target, [](const auto& e) { return e.first.starts_with(".plitvane-"); });
        }
        SCOPED_TRACE("fault at step " + std::to_string(k) + " (" + calls.failedKind() + ")");
        // A fault need not end in an error, as another way may still reach the goal. What counts
        // is that the result and the folders agree, so both outcomes are accepted with their own
        // state.
        if (!result) {
            EXPECT_EQ(fixture.source.contents(), newSource);
            EXPECT_EQ(target, newTarget);
        } else {
            EXPECT_EQ(fixture.source.contents(), oldSource);
            EXPECT_EQ(target, oldTarget);
        }
    }
}

// The forced errors imitate file systems that the scratch folders need not be on: EINVAL from
// renameAt2 means no support for renaming without replacing, EPERM from linkAt no hard links,
// EXDEV two file systems, and EOPNOTSUPP from openUnnamed no files without a name. Where two are
// given, the second closes the fallback that the first one opens.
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
        FaultScenario{"replace_by_copy", Transfer::Copy, true, {}},
        FaultScenario{
            "copy_without_unnamed_files", Transfer::Copy, false, {{"openUnnamed", EOPNOTSUPP}}},
        FaultScenario{"move_across_file_systems_without_unnamed_files",
                      Transfer::Move,
                      false,
                      {{"renameAt2", EXDEV}, {"openUnnamed", EOPNOTSUPP}}},
        FaultScenario{"replace_by_copy_without_unnamed_files",
                      Transfer::Copy,
                      true,
                      {{"openUnnamed", EOPNOTSUPP}}}),
    test::ScenarioName());

// Three things can hold the name: a file, a dangling link and a folder. The link is the subtle
// one, since a check that follows links finds nothing there and would take the name for free.
TEST(FileFunctions, TransferNeverReplacesWhateverStandsAtTheTarget) {
    for (const Transfer how : {Transfer::Move, Transfer::Copy}) {
        for (int variant = 0; variant < 3; ++variant) {
            Fixture fixture(false);
            if (variant == 0) {
                fixture.target.write(kNewName, kOldTarget);
            } else if (variant == 1) {
                fixture.target.makeLink(kNewName, "nowhere");  // a dangling link
            } else {
                fixture.target.makeFolder(kNewName);
            }
            // Taken after the variant is set up, so the comparison shows any change to the file,
            // link or folder.
            const Contents before = fixture.target.contents();
            PosixFileFunctions files;
            ASSERT_EQ(files.openFolders(fixture.source.path(), fixture.target.path()).error,
                      std::error_code());
            EXPECT_EQ(files.transfer(how, kListed, kNewName).error, std::errc::file_exists);
            EXPECT_EQ(fixture.target.contents(), before);
            // Checked for a move too: a refused move must not have given up its source.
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
    // A hard link shares the inode of a.txt, so it has to be recognised by file identity, as its
    // name says nothing.
    ASSERT_EQ(link(folder.pathOf("a.txt").c_str(), folder.pathOf("hard-a").c_str()), 0);
    PosixFileFunctions files;
    // One folder serves as source and target, which is how the listed file can turn up at the
    // target name.
    ASSERT_EQ(files.openFolders(folder.path(), folder.path()).error, std::error_code());
    // Links are judged by what they lead to, hence Folder for "to-dir" and File for "to-b". The
    // dangling link still counts as a File and not as Absent, because its name is taken.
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
    ASSERT_EQ(chmod(source.c_str(), 0640), 0);
    // utimensat takes the access time first and the modification time second. Only the second is
    // checked below.
    const struct timespec times[2] = {{1000000000, 0}, {1234567890, 123456789}};
    // Set after the file was written, because a write would move the modification time to now.
    ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
    PosixFileFunctions files;
    ASSERT_EQ(files.openFolders(fixture.source.path(), fixture.target.path()).error,
              std::error_code());
    ASSERT_EQ(files.transfer(Transfer::Copy, kListed, kNewName).error, std::error_code());
    struct stat copy;
    ASSERT_EQ(stat(fixture.target.pathOf(kNewName).c_str(), &copy), 0);
    // The mask drops the file type bits from st_mode and leaves the permission bits with
    // set-user-ID, set-group-ID and sticky.
    EXPECT_EQ(copy.st_mode & 07777, 0640u);
    EXPECT_EQ(copy.st_mtim.tv_sec, 1234567890);
    // A copy that kept only microseconds would give 123456000 here.
    EXPECT_EQ(copy.st_mtim.tv_nsec, 123456789);
}

// The real thing: a move from RAM (/dev/shm) to the disk (/tmp) copies, then removes.
TEST(FileFunctions, MoveAndReplaceAcrossRealFileSystems) {
    // On a single file system a plain rename would do, and the copying path would go untested.
    if (!test::onDifferentFileSystems("/dev/shm", "/tmp")) {
        GTEST_SKIP() << "needs /dev/shm and /tmp on different file systems";
    }
    ScratchFolder source("/dev/shm");
    ScratchFolder target("/tmp");
    source.write("a.txt", "first");
    source.write("b.txt", "second");
    target.write("b.txt", "old");
    PosixFileFunctions files;
    ASSERT_EQ(files.openFolders(source.path(), target.path()).error, std::error_code());
    EXPECT_EQ(files.transfer(Transfer::Move, "a.txt", "a.txt").error, std::error_code());
    EXPECT_EQ(files.settleMoves({}).size(), 0u);
    // A refused transfer changes nothing, so the same move can be repeated as a replace on the
    // next line.
    EXPECT_EQ(files.transfer(Transfer::Move, "b.txt", "b.txt").error, std::errc::file_exists);
    EXPECT_EQ(files.replace(Transfer::Move, "b.txt", "b.txt").error, std::error_code());
    // No settleMoves follows the replace, so a replace must have removed its source by the time it
    // returns, unlike a transfer that copied.
    EXPECT_EQ(source.contents(), Contents{});
    EXPECT_EQ(target.contents(), (Contents{{"a.txt", "first"}, {"b.txt", "second"}}));
}

TEST(FileFunctions, NamesThatAreNotUtf8KeepTheirBytes) {
    ScratchFolder folder;
    const std::string legacy = "\xCE\xF2\xF7\xB8\xF2.txt";  // "Отчёт.txt" in Windows-1251
    folder.write(legacy, "report");
    PosixFileFunctions files;
    ASSERT_EQ(files.openFolders(folder.path(), folder.path()).error, std::error_code());
    // The bytes FF and FE never occur in valid UTF-8, so any conversion or check of names on the
    // way would change or refuse this one.
    ASSERT_EQ(files.transfer(Transfer::Copy, legacy, "\xFF\xFE.txt").error, std::error_code());
    EXPECT_EQ(folder.contents(), (Contents{{legacy, "report"}, {"\xFF\xFE.txt", "report"}}));
}

}  // namespace
}  // namespace plitvane

namespace plitvane {
namespace {

// Pseudo files say they are empty and are not: their text is copied all the same; an empty
// file stays empty.
TEST(FileFunctions, CopiesReadFilesThatClaimNoSizeToTheirEnd) {
    // Files under /proc report a size of 0 while reading them yields text. A copy that trusted
    // st_size would stop at once and produce an empty file, so reading has to go on until the end
    // of the file.
    test::ScratchFolder target;
    PosixFileFunctions files;
    ASSERT_EQ(files.openFolders("/proc/self", target.path()).error, std::error_code());
    ASSERT_EQ(files.transfer(Transfer::Copy, "status", "status.txt").error, std::error_code());
    // rfind with position 0 matches only at the very start, so this asks whether the text begins
    // with "Name:".
    EXPECT_EQ(test::readFile(target.pathOf("status.txt")).rfind("Name:", 0), 0u);

    test::ScratchFolder source;
    source.write("empty", "");
    // The same object is pointed at a new source folder; the calls after this one work on the new
    // pair.
    ASSERT_EQ(files.openFolders(source.path(), target.path()).error, std::error_code());
    ASSERT_EQ(files.transfer(Transfer::Copy, "empty", "empty").error, std::error_code());
    EXPECT_EQ(test::readFile(target.pathOf("empty")), "");
}

}  // namespace
}  // namespace plitvane

namespace plitvane {
namespace {

using test::FaultyCalls;
using test::ScratchFolder;
using Contents = std::map<std::string, std::string>;

// A file of `size` bytes with no two pieces alike, written quickly.
void writeLargeFile(const std::string& path, std::size_t size) {
    // A failed ASSERT leaves only this function, not the test that called it.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    std::string piece(std::size_t{1} << 20, 'x');
    // Grows by whole pieces of 1 MiB, so the file has exactly `size` bytes only for a multiple of
    // that: 200 MiB takes 200 pieces, but 1.5 MiB would become 2 MiB.
    for (std::size_t written = 0, n = 0; written < size; written += piece.size(), ++n) {
        // Overwrites only the start of the piece with its number and a closing NUL; the rest stays
        // "x".
        std::snprintf(piece.data(), 32, "piece %zu", n);
        ASSERT_EQ(write(fd, piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
    }
    close(fd);
}

// A move across file systems killed in the middle of its copy leaves no file under the new
// name (the copy had none yet) and the source whole.
TEST(FileFunctionsSafety, AMoveKilledMidCopyLeavesNothingUnderTheNewName) {
    if (!test::onDifferentFileSystems("/dev/shm", "/tmp")) {
        GTEST_SKIP() << "needs /dev/shm and /tmp on different file systems";
    }
    ScratchFolder source("/dev/shm");
    ScratchFolder target("/tmp");
    // Large enough that the copy is likely to be still running when the signal comes.
    constexpr std::size_t kSize = std::size_t{768} << 20;
    writeLargeFile(source.pathOf("bolshoj.bin"), kSize);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PosixFileFunctions files;
        files.openFolders(source.path(), target.path());
        // The move is settled only if the transfer succeeded. The exit status matters little, as
        // the parent asks just whether a signal ended the child.
        const bool moved = !files.transfer(Transfer::Move, "bolshoj.bin", "bolshoj.bin").error &&
                           files.settleMoves({}).empty();
        // _exit skips destructors and exit handlers. The child holds copies of the parent's
        // ScratchFolder objects and of the test framework's state, and must not wind them up.
        _exit(moved ? 0 : 1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // SIGKILL cannot be caught, so no clean-up code runs in the child and the target shows what
    // the copy itself leaves behind.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // A child that ended by itself proves nothing about an interrupted copy, so the test is
    // skipped rather than passed.
    if (!WIFSIGNALED(status)) {
        GTEST_SKIP() << "the move finished before it could be killed";
    }
    struct stat st;
    EXPECT_NE(stat(target.pathOf("bolshoj.bin").c_str(), &st), 0);
    // Also rules out a hidden temporary under some other name.
    EXPECT_TRUE(target.contents().empty());
    ASSERT_EQ(stat(source.pathOf("bolshoj.bin").c_str(), &st), 0);
    EXPECT_EQ(static_cast<std::size_t>(st.st_size), kSize);
}

// A writer appends while the file is copied: the copy is thrown away, the source kept.
TEST(FileFunctionsSafety, ASourceAppendedToDuringItsCopyIsNotMovedShort) {
    for (const Transfer how : {Transfer::Copy, Transfer::Move}) {
        ScratchFolder source;
        ScratchFolder target;
        source.write("log.txt", "first line\n");
        FaultyCalls calls;
        calls.failCall("renameAt2", 1, EXDEV);  // a move takes the way across file systems
        // By the time of this call the source is open for copying but its bytes have not yet been
        // copied by it, so the appended line comes in the middle of the work. A move that missed
        // it would delete the only file holding the second line.
        calls.before("copyFileRange", [&] {
            const int fd = open(source.pathOf("log.txt").c_str(), O_WRONLY | O_APPEND);
            ASSERT_EQ(write(fd, "second line\n", 12), 12);
            close(fd);
        });
        PosixFileFunctions files(calls);
        ASSERT_EQ(files.openFolders(source.path(), target.path()).error, std::error_code());
        EXPECT_EQ(files.transfer(how, "log.txt", "log.txt").error, FileError::ChangedWhileCopied);
        EXPECT_EQ(source.contents(), (Contents{{"log.txt", "first line\nsecond line\n"}}));
        // Neither the new name nor a temporary may remain.
        EXPECT_EQ(target.contents(), Contents{});
    }
}

TEST(FileFunctionsSafety, AFifoIsNoFileToCopyAndDoesNotHang) {
    ScratchFolder source;
    ScratchFolder target;
    // Opening a FIFO for reading normally waits for a writer. None ever comes here, so a plain
    // blocking open would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(source.pathOf("pipe.txt").c_str(), 0644), 0);
    PosixFileFunctions files;
    ASSERT_EQ(files.openFolders(source.path(), target.path()).error, std::error_code());
    EXPECT_EQ(files.transfer(Transfer::Copy, "pipe.txt", "pipe.txt").error,
              FileError::NotRegularFile);
    EXPECT_EQ(target.contents(), Contents{});
}

TEST(FileFunctionsSafety, ALinkToTheFileAtTheNewNameIsThatFile) {
    ScratchFolder folder;
    folder.write("b.txt", "content");
    folder.makeLink("Б.txt", "b.txt");
    PosixFileFunctions files;
    ASSERT_EQ(files.openFolders(folder.path(), folder.path()).error, std::error_code());
    // The listed file is the link and the new name is the file it points to. Reporting a plain
    // File would invite a replace that puts the link over its own content.
    EXPECT_EQ(files.examineTarget("Б.txt", "b.txt").kind, TargetKind::LinkTarget);
}

// Across file systems a link moves as a link to the same place, not as a copy of its file.
TEST(FileFunctionsSafety, ALinkMovesAcrossFileSystemsAsALink) {
    if (!test::onDifferentFileSystems("/dev/shm", "/tmp")) {
        GTEST_SKIP() << "needs /dev/shm and /tmp on different file systems";
    }
    ScratchFolder source("/dev/shm");
    ScratchFolder target("/tmp");
    source.makeLink("Ссылка", "/etc/hostname");
    PosixFileFunctions files;
    ASSERT_EQ(files.openFolders(source.path(), target.path()).error, std::error_code());
    ASSERT_EQ(files.transfer(Transfer::Move, "Ссылка", "ssylka").error, std::error_code());
    EXPECT_EQ(files.settleMoves({}).size(), 0u);
    EXPECT_EQ(source.contents(), Contents{});
    // A copy that followed the link would hold the text of /etc/hostname instead of the link.
    EXPECT_EQ(target.contents(), (Contents{{"ssylka", "-> /etc/hostname"}}));
}

// What mv keeps across file systems: owner and group, set-user-ID, times to the nanosecond,
// extended attributes, and holes.
TEST(FileFunctionsSafety, AMoveAcrossFileSystemsKeepsWhatMvKeeps) {
    if (!test::onDifferentFileSystems("/dev/shm", "/tmp")) {
        GTEST_SKIP() << "needs /dev/shm and /tmp on different file systems";
    }
    ScratchFolder source("/dev/shm");
    ScratchFolder target("/tmp");
    const std::string path = source.pathOf("Файл");
    constexpr off_t kSparseSize = off_t{1} << 30;
    {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        // Four bytes in the middle of 1 GiB leave a hole of 512 MiB before them, and the ftruncate
        // below adds the hole after them.
        ASSERT_EQ(pwrite(fd, "data", 4, kSparseSize / 2), 4);
        ASSERT_EQ(ftruncate(fd, kSparseSize), 0);
        close(fd);
    }
    const bool root = geteuid() == 0;
    if (root) {
        // Giving a file to another owner needs root, so the owner and group are set and checked
        // only then.
        ASSERT_EQ(chown(path.c_str(), 1234, 5678), 0);
    }
    // Comes after chown, because a change of owner clears the set-user-ID bit on an executable
    // file.
    ASSERT_EQ(chmod(path.c_str(), root ? 04755 : 0755), 0);
    // Not every file system accepts user attributes, so the attempt itself decides whether they
    // are checked later.
    const bool attributes = setxattr(path.c_str(), "user.plitvane", "value", 5, 0) == 0;
    const struct timespec times[2] = {{1000000000, 1}, {1234567890, 123456789}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

    PosixFileFunctions files;
    ASSERT_EQ(files.openFolders(source.path(), target.path()).error, std::error_code());
    ASSERT_EQ(files.transfer(Transfer::Move, "Файл", "fajl").error, std::error_code());
    EXPECT_EQ(files.settleMoves({}).size(), 0u);
    struct stat moved;
    ASSERT_EQ(stat(target.pathOf("fajl").c_str(), &moved), 0);
    EXPECT_EQ(moved.st_size, kSparseSize);
    // st_blocks counts units of 512 bytes. The 4 bytes of data need a few blocks, while filled
    // holes would take about 1 GiB, far over the limit of 1 MiB.
    EXPECT_LT(moved.st_blocks * 512, off_t{1} << 20) << "the holes were filled";
    EXPECT_EQ(moved.st_mode & 07777, root ? 04755u : 0755u);
    if (root) {
        EXPECT_EQ(moved.st_uid, 1234u);
        EXPECT_EQ(moved.st_gid, 5678u);
    }
    EXPECT_EQ(moved.st_mtim.tv_sec, 1234567890);
    EXPECT_EQ(moved.st_mtim.tv_nsec, 123456789);
    if (attributes) {
        // Zeroed, because getxattr returns the 5 bytes without a closing NUL and the string
        // comparison below needs one.
        char value[16] = {};
        EXPECT_EQ(getxattr(target.pathOf("fajl").c_str(), "user.plitvane", value, sizeof value), 5);
        EXPECT_STREQ(value, "value");
    } else {
        std::printf("[  NOTE    ] /dev/shm keeps no user.* attributes here: not checked\n");
    }
    char data[4] = {};
    const int fd = open(target.pathOf("fajl").c_str(), O_RDONLY);
    ASSERT_EQ(pread(fd, data, 4, kSparseSize / 2), 4);
    close(fd);
    EXPECT_EQ(std::string(data, 4), "data");
    EXPECT_EQ(source.contents(), Contents{});
}

// A request to stop gives up a long copy at once and leaves the old state.
TEST(FileFunctionsSafety, AStopRequestAbandonsACopyAndKeepsTheOldState) {
    ScratchFolder source;
    ScratchFolder target;
    writeLargeFile(source.pathOf("big.bin"), std::size_t{200} << 20);
    // Declared before the file functions that are given its address, so it outlives them.
    std::atomic<bool> stop = false;
    FaultyCalls calls;
    // Raises the flag when copying is about to begin, not before the transfer, so the request has
    // to be noticed in the course of the copy.
    calls.before("copyFileRange", [&] { stop = true; });
    PosixFileFunctions files(calls);
    files.watchStop(&stop);
    ASSERT_EQ(files.openFolders(source.path(), target.path()).error, std::error_code());
    EXPECT_EQ(files.transfer(Transfer::Copy, "big.bin", "big.bin").error,
              std::errc::operation_canceled);
    EXPECT_EQ(target.contents(), Contents{});
}

// Temporaries of ours whose process is gone are removed; others are left alone.
TEST(FileFunctionsSafety, StaleTemporariesOfDeadRunsAreRemoved) {
    ScratchFolder folder;
    // 0 means that no such process id could be had, and the test cannot go on without one.
    const pid_t dead = test::deadProcessId();
    ASSERT_NE(dead, 0);
    // The process id stands between the prefix and the counter, which is how a leftover can be
    // matched to its run.
    folder.write(".plitvane-" + std::to_string(dead) + "-3.tmp", "left by a killed run");
    folder.write(".plitvane-1-3.tmp", "process 1 lives");
    folder.write(".plitvane-notes.tmp", "not ours");
    PosixFileFunctions files;
    ASSERT_EQ(files.openFolders(folder.path(), folder.path()).error, std::error_code());
    const Result<TargetFolder> target = files.readTargetFolder();
    ASSERT_TRUE(target) << target.error();
    // All three are collected by the look of their names; which of them may go is decided only in
    // the next call.
    EXPECT_EQ(target->temporaries().size(), 3u);
    EXPECT_EQ(files.removeStaleTemporaries(target->temporaries()), 1);
    EXPECT_EQ(folder.contents(), (Contents{{".plitvane-1-3.tmp", "process 1 lives"},
                                           {".plitvane-notes.tmp", "not ours"}}));
}

// A move that copied removes its source only while the name holds the very file that was
// copied: another file put there meanwhile stays, and the move is taken back.
TEST(FileFunctionsSafety, ASourceWhoseNameAnotherFileTookIsNotRemoved) {
    Fixture fixture(false);
    FaultyCalls calls;
    calls.failCall("renameAt2", 1, EXDEV);  // as between two mounts: the move copies
    PosixFileFunctions files(calls);
    ASSERT_EQ(files.openFolders(fixture.source.path(), fixture.target.path()).error,
              std::error_code());
    // Success here means that the copy stands at the new name. The source is still in place until
    // settleMoves.
    ASSERT_EQ(files.transfer(Transfer::Move, kListed, kNewName).error, std::error_code());
    fixture.source.write(".other", "another file");
    // The rename puts a different file under the listed name in the gap between copy and removal.
    // A check by name alone would then delete that file.
    ASSERT_EQ(
        rename(fixture.source.pathOf(".other").c_str(), fixture.source.pathOf(kListed).c_str()), 0);
    const std::vector<UnsettledMove> failed = files.settleMoves({});
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].error, FileError::ChangedWhileCopied);
    EXPECT_EQ(fixture.source.contents(),
              (Contents{{kListed, "another file"}, {"other.txt", kBystander}}));
    // The copy at the new name is withdrawn, so the failed move leaves no file in the target.
    EXPECT_EQ(fixture.target.contents(), Contents{});
}

}  // namespace
}  // namespace plitvane
