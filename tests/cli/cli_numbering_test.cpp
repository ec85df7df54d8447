#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "cli_test_support.h"
#include "exif_photos.h"
#include "scenario_name.h"
#include "scratch_folder.h"
#include "scratch_user_folders.h"

namespace plitvane {
namespace {

using test::PrintTo;
using test::runCli;

// A photo series whose times and sizes disagree with its names: "Фото N" was changed at
// kChanged[N - 1] and holds kBytes[N - 1] bytes.
constexpr int kChanged[] = {300, 100, 400, 200};
constexpr int kBytes[] = {20, 10, 40, 30};

void makeSeries(const test::ScratchFolder& folder) {
    for (int n = 1; n <= 4; ++n) {
        const std::string name = "Фото " + std::to_string(n) + ".jpg";
        folder.write(
            name, std::string(static_cast<std::size_t>(kBytes[n - 1]), static_cast<char>('0' + n)));
        const timespec times[2] = {{kChanged[n - 1], 0}, {kChanged[n - 1], 0}};
        utimensat(AT_FDCWD, folder.pathOf(name).c_str(), times, 0);
    }
}

struct NumberingCase {
    std::string scenario;
    std::vector<std::string> options;
    std::string plan;  // the dry run's lines
    int exitCode;
};

class CliNumbering : public ::testing::TestWithParam<NumberingCase> {};

TEST_P(CliNumbering, NumbersInTheOrderFromTheStartByTheStepToTheWidth) {
    const NumberingCase& c = GetParam();
    test::ScratchUserFolders user;
    test::ScratchFolder folder;
    makeSeries(folder);
    std::vector<std::string> args{"run", "-r", "-N", "-n"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(folder.path());
    const test::CliResult result = runCli(args);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_EQ(result.out, c.plan);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, CliNumbering,
    ::testing::Values(
        NumberingCase{"the_defaults",
                      {},
                      "Фото 1.jpg\t1 Фото 1.jpg\tok\nФото 2.jpg\t2 Фото 2.jpg\tok\n"
                      "Фото 3.jpg\t3 Фото 3.jpg\tok\nФото 4.jpg\t4 Фото 4.jpg\tok\n",
                      0},
        NumberingCase{"by_time",
                      {"--order", "mtime"},
                      "Фото 2.jpg\t1 Фото 2.jpg\tok\nФото 4.jpg\t2 Фото 4.jpg\tok\n"
                      "Фото 1.jpg\t3 Фото 1.jpg\tok\nФото 3.jpg\t4 Фото 3.jpg\tok\n",
                      0},
        NumberingCase{"by_size_reversed",
                      {"--order", "size", "--reverse"},
                      "Фото 3.jpg\t1 Фото 3.jpg\tok\nФото 4.jpg\t2 Фото 4.jpg\tok\n"
                      "Фото 1.jpg\t3 Фото 1.jpg\tok\nФото 2.jpg\t4 Фото 2.jpg\tok\n",
                      0},
        NumberingCase{"names_reversed",
                      {"--reverse"},
                      "Фото 4.jpg\t1 Фото 4.jpg\tok\nФото 3.jpg\t2 Фото 3.jpg\tok\n"
                      "Фото 2.jpg\t3 Фото 2.jpg\tok\nФото 1.jpg\t4 Фото 1.jpg\tok\n",
                      0},
        // The width follows the largest number, 11.
        NumberingCase{"start_and_step",
                      {"--start", "5", "--step", "2"},
                      "Фото 1.jpg\t05 Фото 1.jpg\tok\nФото 2.jpg\t07 Фото 2.jpg\tok\n"
                      "Фото 3.jpg\t09 Фото 3.jpg\tok\nФото 4.jpg\t11 Фото 4.jpg\tok\n",
                      0},
        NumberingCase{"a_fixed_width",
                      {"--width", "3", "--start", "0", "--order", "mtime"},
                      "Фото 2.jpg\t000 Фото 2.jpg\tok\nФото 4.jpg\t001 Фото 4.jpg\tok\n"
                      "Фото 1.jpg\t002 Фото 1.jpg\tok\nФото 3.jpg\t003 Фото 3.jpg\tok\n",
                      0},
        // A number wider than the width is a failure of the plan, before anything is done.
        NumberingCase{"numbers_too_wide",
                      {"--width", "1", "--start", "8"},
                      "Фото 1.jpg\t8 Фото 1.jpg\tok\nФото 2.jpg\t9 Фото 2.jpg\tok\n"
                      "Фото 3.jpg\t10 Фото 3.jpg\ttoo-wide\nФото 4.jpg\t11 Фото 4.jpg\ttoo-wide\n",
                      1},
        NumberingCase{"bad_order", {"--order", "taken-by"}, "", 2},
        NumberingCase{"bad_width", {"--width", "10"}, "", 2},
        NumberingCase{"bad_step", {"--step", "0"}, "", 2},
        NumberingCase{"bad_start", {"--start", "-1"}, "", 2}),
    test::ScenarioName());

// A photo series whose dates taken disagree with its names and its times of change; one photo
// has no EXIF header and takes its place by its time of change, on the same calendar (UTC here).
TEST(CliNumberingByDateTaken, FollowsThePhotosDatesAndSaysWhichHaveNone) {
    test::ScratchUserFolders user;
    test::ScratchFolder folder;
    const struct {
        const char* name;
        std::string bytes;
        time_t changed;
    } photos[] = {{"Фото 1.jpg", test::jpegTakenAt("2019:07:14 14:00:00"), 100},
                  {"Фото 2.jpg", test::jpegWithoutExif(), 1563105600},  // 2019-07-14 12:00 UTC
                  {"Фото 3.jpg", test::jpegTakenAt("2019:07:14 10:00:00"), 300},
                  {"Фото 4.jpg", test::jpegTakenAt("2019:07:15 08:00:00"), 200}};
    for (const auto& photo : photos) {
        folder.write(photo.name, photo.bytes);
        const timespec times[2] = {{photo.changed, 0}, {photo.changed, 0}};
        utimensat(AT_FDCWD, folder.pathOf(photo.name).c_str(), times, 0);
    }
    setenv("TZ", "UTC", 1);
    const test::CliResult plan =
        runCli({"run", "-r", "-N", "--order", "taken", "-n", folder.path()});
    EXPECT_EQ(plan.exitCode, 0) << plan.err;
    EXPECT_EQ(plan.out,
              "Фото 3.jpg\t1 Фото 3.jpg\tok\nФото 2.jpg\t2 Фото 2.jpg\tok\n"
              "Фото 1.jpg\t3 Фото 1.jpg\tok\nФото 4.jpg\t4 Фото 4.jpg\tok\n");
    EXPECT_NE(plan.err.find("у 1 файла нет даты съёмки"), std::string::npos) << plan.err;
    const test::CliResult reversed =
        runCli({"run", "-r", "-N", "--order", "taken", "--reverse", "-y", folder.path()});
    ASSERT_EQ(reversed.exitCode, 0) << reversed.err;
    EXPECT_EQ(folder.contents(),
              (std::map<std::string, std::string>{{"1 Фото 4.jpg", photos[3].bytes},
                                                  {"2 Фото 1.jpg", photos[0].bytes},
                                                  {"3 Фото 2.jpg", photos[1].bytes},
                                                  {"4 Фото 3.jpg", photos[2].bytes}}));
    unsetenv("TZ");
}

// The run numbers what the dry run showed: each number on the file that held its bytes, and
// the journal keeps the choices.
TEST(CliNumberingRun, NumbersTheFilesByTimeAndKeepsTheChoice) {
    test::ScratchUserFolders user;
    test::ScratchFolder folder;
    makeSeries(folder);
    const test::CliResult run = runCli(
        {"run", "-r", "-N", "-T", "--order", "mtime", "--start", "10", "--yes", folder.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(folder.contents(),
              (std::map<std::string, std::string>{{"10-foto-2.jpg", std::string(10, '2')},
                                                  {"11-foto-4.jpg", std::string(30, '4')},
                                                  {"12-foto-1.jpg", std::string(20, '1')},
                                                  {"13-foto-3.jpg", std::string(40, '3')}}));
    const test::CliResult history = runCli({"history", "-l"});
    EXPECT_NE(history.out.find("\ttranslit,numbers start=10 order=mtime\n"), std::string::npos)
        << history.out;
}

}  // namespace
}  // namespace plitvane
