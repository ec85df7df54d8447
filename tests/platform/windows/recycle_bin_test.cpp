// Replaced files kept in a Recycle Bin, through the seam: Wine's shell cannot recycle, so a
// stand-in bin (a folder of the same volume) plays the shell's part, as it answers.
#include <gtest/gtest.h>

#include <map>

#include "core/errors.h"
#include "faulty_windows_calls.h"
#include "platform/windows/file_functions_windows.h"
#include "platform/windows/recycle_bin.h"
#include "platform/windows/windows_error.h"
#include "platform/windows/wtf8.h"
#include "scenario_name.h"
#include "windows_scratch.h"

namespace plitvane {
namespace {

using test::PrintTo;
using Files = std::map<std::string, std::string>;

enum class BinAnswer { Keeps, DeletesForGood, CannotTakeIt };

// A Recycle Bin in a folder of its own: it moves the file in, deletes it for good, or refuses,
// as the row says.
class StandInBin final : public RecycleBin {
  public:
    StandInBin(const test::WindowsScratch& folder, BinAnswer answer)
        : m_folder(folder), m_answer(answer) {}

    Result<std::wstring> recycle(const std::wstring& path) override {
        switch (m_answer) {
            case BinAnswer::Keeps: {
                const std::wstring to =
                    L"\\\\?\\" + wideFromWtf8(m_folder.pathOf("$R" + std::to_string(++m_count)));
                if (MoveFileExW(path.c_str(), to.c_str(), 0) == FALSE) {
                    return lastWindowsError();
                }
                return to;
            }
            case BinAnswer::DeletesForGood:
                DeleteFileW(path.c_str());
                return make_error_code(FileError::NotTheSameFile);
            case BinAnswer::CannotTakeIt:
                break;
        }
        return windowsError(ERROR_NOT_SUPPORTED);
    }

  private:
    const test::WindowsScratch& m_folder;
    BinAnswer m_answer;
    int m_count = 0;
};

struct BinCase {
    std::string scenario;
    BinAnswer answer;
    Transfer how;
    Files targetAfter;
    Files binAfter;
    KeptPlace keptIn;
};

class ReplaceIntoRecycleBin : public testing::TestWithParam<BinCase> {};

TEST_P(ReplaceIntoRecycleBin, TheOldFileIsKeptWhereverTheBinAnswersAndComesBack) {
    const BinCase& c = GetParam();
    test::WindowsScratch source;
    test::WindowsScratch target;
    test::WindowsScratch bin;
    source.write("new.txt", "new");
    target.write("old.txt", "old");
    WindowsCalls calls;
    StandInBin standIn(bin, c.answer);
    WindowsFileFunctions files(calls, standIn);
    ASSERT_FALSE(files.openFolders(source.path(), target.path()).error);
    const Result<TrashedFile> kept = files.reserveTrash("old.txt");
    ASSERT_TRUE(kept);
    const Transferred replaced = files.replace(c.how, "new.txt", "old.txt", &*kept);
    ASSERT_FALSE(replaced.error) << replaced.error.message();
    EXPECT_EQ(test::keptByKind(target.contents()), c.targetAfter);
    EXPECT_EQ(bin.contents(), c.binAfter);
    EXPECT_EQ(files.keptPlace(), c.keptIn);
    EXPECT_EQ(replaced.trashed, kept->identity);
    // Undone: the new file leaves the name, and the kept one comes back from where it went.
    TrashedFile went = *kept;
    went.file = replaced.trashedAt;
    ASSERT_FALSE(files.openFolders(target.path(), source.path()).error);
    ASSERT_FALSE(files.removeIfSame("old.txt", *files.identify(FolderSide::Source, "old.txt")));
    EXPECT_FALSE(files.restoreFromTrash(went, "old.txt"));
    EXPECT_EQ(target.contents(), (Files{{"old.txt", "old"}}));
    EXPECT_TRUE(bin.contents().empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, ReplaceIntoRecycleBin,
                         testing::Values(BinCase{"the_bin_keeps_it_as_it_was",
                                                 BinAnswer::Keeps,
                                                 Transfer::Move,
                                                 {{"old.txt", "new"}},
                                                 {{"$R1", "old"}},
                                                 KeptPlace::Trash},
                                         BinCase{"a_copy_replaces_and_the_bin_keeps_the_old_one",
                                                 BinAnswer::Keeps,
                                                 Transfer::Copy,
                                                 {{"old.txt", "new"}},
                                                 {{"$R1", "old"}},
                                                 KeptPlace::Trash},
                                         BinCase{"a_bin_that_deletes_for_good_loses_nothing",
                                                 BinAnswer::DeletesForGood,
                                                 Transfer::Move,
                                                 {{"old.txt", "new"},
                                                  {"<kept>", "<folder> [hidden]"},
                                                  {"<kept>/old.txt.plitvane-link", "old"}},
                                                 {},
                                                 KeptPlace::BesideName},
                                         BinCase{"no_bin_there_keeps_it_beside",
                                                 BinAnswer::CannotTakeIt,
                                                 Transfer::Move,
                                                 {{"old.txt", "new"},
                                                  {"<kept>", "<folder> [hidden]"},
                                                  {"<kept>/old.txt", "old"}},
                                                 {},
                                                 KeptPlace::BesideName}),
                         test::ScenarioName());

// Whatever call fails on the way into the bin, the old file is at its name, beside it, or in
// the bin: never lost, never copied.
TEST(ReplaceIntoRecycleBin, AFailureAtAnyCallLosesNoFile) {
    int failures = 0;
    for (int step = 1; step < 200; ++step) {
        test::WindowsScratch source;
        test::WindowsScratch target;
        test::WindowsScratch bin;
        source.write("new.txt", "new");
        target.write("old.txt", "old");
        test::FaultyWindowsCalls calls;
        StandInBin standIn(bin, BinAnswer::Keeps);
        WindowsFileFunctions files(calls, standIn);
        ASSERT_FALSE(files.openFolders(source.path(), target.path()).error);
        calls.failStep(calls.steps() + step, ERROR_ACCESS_DENIED);
        std::error_code error;
        const Result<TrashedFile> kept = files.reserveTrash("old.txt");
        if (!kept) {
            error = kept.error();
        } else {
            error = files.replace(Transfer::Move, "new.txt", "old.txt", &*kept).error;
        }
        if (calls.failedKind().empty()) {
            EXPECT_FALSE(error);
            break;
        }
        ++failures;
        Files all = test::keptByKind(target.contents());
        for (const auto& [name, content] : bin.contents()) {
            all["bin " + name] = content;
        }
        for (const auto& [name, content] : source.contents()) {
            all["source " + name] = content;
        }
        int olds = 0;
        int news = 0;
        // A second name that could not be removed is the same file again, not a second one.
        for (const auto& [name, content] : all) {
            if (name.ends_with(".plitvane-link")) {
                continue;
            }
            olds += content.starts_with("old") ? 1 : 0;
            news += content.starts_with("new") ? 1 : 0;
        }
        EXPECT_EQ(olds, 1) << "call " << calls.failedKind() << " failed";
        EXPECT_EQ(news, 1) << "call " << calls.failedKind() << " failed";
        if (error) {
            EXPECT_EQ(all["source new.txt"], "new") << "call " << calls.failedKind() << " failed";
        }
    }
    EXPECT_GT(failures, 5);
}

}  // namespace
}  // namespace plitvane
