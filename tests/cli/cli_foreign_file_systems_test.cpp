// Runs into a file system of Windows' family on Linux (exFAT through FUSE), end to end: it
// finds names without regard to case, keeps coarse times, and gives a file another number at
// each lookup. Skipped where this process cannot make and mount one.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "cli_test_support.h"
#include "scratch_folder.h"
#include "scratch_mount.h"
#include "scratch_user_folders.h"

namespace plitvane {
namespace {

using test::ScratchFolder;
using Contents = std::map<std::string, std::string>;

const Contents kSources{
    {"Ёж.txt", "hedgehog"}, {"ёж.TXT", "a small hedgehog"}, {"Кот.txt", "cat"}, {"Нул.txt", "nil"}};

// Forgets what the kernel keeps of every file, as a while or a new mount would: names are
// looked up again, and FUSE numbers their files anew.
void forgetCachedFiles() {
    std::ofstream("/proc/sys/vm/drop_caches") << "2\n";
}

class CliExfatTarget : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!mount.mounted()) {
            GTEST_SKIP() << mount.why();
        }
        for (const auto& [name, content] : kSources) {
            source.write(name, content);
        }
    }

    test::CliResult copyWith(const std::vector<std::string>& options) {
        std::vector<std::string> args{"run", "-cT", "-t", mount.path()};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(source.path());
        return test::runCli(args);
    }

    test::ScratchUserFolders user;
    ScratchFolder source;
    test::ScratchMount mount{test::ScratchMount::ExfatOfSize{16 * 1024}};
};

// The plan asks the folder how it compares names: two names that differ in case only are
// one name there, and the name that Windows refuses is refused. The run does what the plan
// says, nothing of the first copy is replaced, and the undo, after the kernel has forgotten
// every file, takes exactly the copies back.
TEST_F(CliExfatTarget, NamesOfOneCaseCollideAndTheUndoTakesTheCopiesBack) {
    test::writeFile(mount.pathOf("Keep.txt"), "kept");
    const test::CliResult dry = copyWith({"-n"});
    EXPECT_NE(dry.out.find("Ёж.txt\tezh.txt\tcollision\n"), std::string::npos) << dry.out;
    EXPECT_NE(dry.out.find("Нул.txt\tnul.txt\tinvalid\n"), std::string::npos) << dry.out;

    const test::CliResult ran = copyWith({"-y", "--overwrite", "yes"});
    EXPECT_EQ(ran.exitCode, 1) << ran.out << ran.err;
    EXPECT_NE(ran.out.find("Готово: 2,"), std::string::npos) << ran.out;
    EXPECT_EQ(
        test::contentsOf(mount.path()),
        (Contents{{"Keep.txt", "kept"}, {"ezh.TXT", "a small hedgehog"}, {"kot.txt", "cat"}}));

    forgetCachedFiles();
    const test::CliResult undone = test::runCli({"undo", "-y"});
    EXPECT_EQ(undone.exitCode, 0) << undone.out << undone.err;
    EXPECT_NE(undone.out.find("Отменено: 2, не удалось: 0"), std::string::npos) << undone.out;
    EXPECT_EQ(test::contentsOf(mount.path()), (Contents{{"Keep.txt", "kept"}}));
    EXPECT_EQ(source.contents(), kSources);
}

// An empty folder of a file system that only the folder itself could tell about: the plan
// takes the two names for two (and knows no Windows rule there), but the run never replaces a
// file it made itself, and tells the second file as a collision with the first.
TEST_F(CliExfatTarget, AnEmptyFolderStillNeverHasARunReplaceItsOwnCopy) {
    const test::CliResult ran = copyWith({"-y", "--overwrite", "yes"});
    EXPECT_EQ(ran.exitCode, 1) << ran.out << ran.err;
    EXPECT_NE(ran.out.find("Ёж.txt → ezh.txt: имя уже занято файлом ёж.TXT этой обработки"),
              std::string::npos)
        << ran.out;
    EXPECT_EQ(test::contentsOf(mount.path()),
              (Contents{{"ezh.TXT", "a small hedgehog"}, {"kot.txt", "cat"}, {"nul.txt", "nil"}}));
    forgetCachedFiles();
    EXPECT_EQ(test::runCli({"undo", "-y"}).exitCode, 0);
    EXPECT_EQ(test::contentsOf(mount.path()), Contents{});
}

}  // namespace
}  // namespace plitvane
