#include "core/run/batch_texts.h"

#include <gtest/gtest.h>

#include "scenario_name.h"
#include "window_texts.h"

namespace plitvane {
namespace {

// The line under the start question, over the forms that folders take on both systems.
struct SummaryCase {
    const char* scenario;
    RunKind kind;
    std::int64_t changing;
    std::int64_t listed;
    const char* source;
    const char* target;
    const char* expected;
};

class RunSummary : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(RunSummary, SaysWhatTheRunWillDoWhere) {
    const SummaryCase& c = GetParam();
    EXPECT_EQ(runSummary(russian(), c.kind, c.changing, c.listed, c.source, c.target), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Summaries, RunSummary,
    ::testing::Values(
        SummaryCase{"rename_names_the_folder_by_its_last_part", RunKind::Rename, 120, 120,
                    "/home/anna/Фото", "/home/anna/Фото", "Переименовать 120 файлов в «Фото»"},
        SummaryCase{"copy_names_both_folders", RunKind::Copy, 21, 21, "C:\\Users\\anna\\Фото",
                    "D:\\Копии", "Скопировать 21 файл из «Фото» в «Копии»"},
        SummaryCase{"copy_into_its_own_folder_names_it_once", RunKind::Copy, 3, 3, "/srv/a",
                    "/srv/a", "Скопировать 3 файла в «a»"},
        SummaryCase{"move_to_a_drive_root", RunKind::Move, 2, 2, "C:\\Фото", "D:\\",
                    "Переместить 2 файла из «Фото» в «D:\\»"},
        SummaryCase{"move_from_the_root_and_a_trailing_separator", RunKind::Move, 1, 1, "/",
                    "/mnt/usb/", "Переместить 1 файл из «/» в «usb»"},
        SummaryCase{"files_that_stay_are_counted_apart", RunKind::Rename, 10000, 10002,
                    "/home/Фото", "/home/Фото",
                    "Переименовать 10\u00a0000 файлов (из 10\u00a0002 в списке) в «Фото»"},
        SummaryCase{"an_empty_list_does_nothing", RunKind::Rename, 0, 0, "/a", "/a",
                    "В списке нет файлов: ничего не будет сделано."},
        SummaryCase{"no_file_changing_does_nothing", RunKind::Copy, 0, 5, "/a", "/b",
                    "Ни один файл не изменится: ничего не будет сделано."}),
    test::ScenarioName());

// A stop heads the message and counts the files not begun once, apart from those passed over.
TEST(CompletionText, AStoppedRunSaysItOnce) {
    BatchReport report;
    report.kind = RunKind::Move;
    report.sourceFolder = "/home/Фото";
    report.targetFolder = "/home/Архив";
    report.stopped = true;
    report.done = 20199;
    report.passedOver = 2;
    report.notBegun = 9801;
    FileNote held;
    held.outcome = FileOutcome::Stopped;
    report.notDone.assign(9801, held);
    EXPECT_EQ(completionText(russian(), report),
              "\rОбработка остановлена.\r\rПеремещение из «Фото» в «Архив»\rГотово: 20199, "
              "пропущено: 2, ошибок: 0, не начато: 9801.\r");
}

}  // namespace
}  // namespace plitvane
