#include "core/undo/undo_texts.h"

#include <gtest/gtest.h>

#include "scenario_name.h"
#include "window_texts.h"

namespace plitvane {
namespace {

using test::PrintTo;

const LocalDays kDays{.today = "2026-12-16", .yesterday = "2026-12-15"};

struct QuestionCase {
    const char* scenario;
    const char* method;
    std::int64_t done;
    const char* folder;
    const char* start;
    const char* expected;
    const char* target = nullptr;  // none: the folder
    std::int64_t replaced = 0;     // of the files done, those that replaced a file kept
};

// The undo question names the method, the files done (in the genitive), the folder and when.
class UndoQuestionTest : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(UndoQuestionTest, SaysWhatItWillUndo) {
    const QuestionCase& c = GetParam();
    Journal journal;
    journal.header = {.id = "20261216-123200-000",
                      .start = c.start,
                      .method = c.method,
                      .actions = "translit",
                      .folder = c.folder,
                      .target = c.target != nullptr ? c.target : c.folder,
                      .files = c.done};
    for (std::int64_t i = 0; i < c.done; ++i) {
        JournalStep done;
        done.result = StepResult::Done;
        journal.steps.push_back(done);
    }
    for (std::int64_t i = 0; i < c.replaced; ++i) {
        journal.steps[static_cast<std::size_t>(i)].trashed = static_cast<std::int32_t>(i);
    }
    UndoPlan plan;
    plan.journal = journal;
    for (std::int64_t i = 0; i < c.replaced; ++i) {
        plan.items.push_back({.seq = i, .action = UndoAction::Restore, .replaced = true});
    }
    EXPECT_EQ(runUndoQuestion(russian(), plan, kDays), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UndoQuestionTest,
    ::testing::Values(
        QuestionCase{
            "RenamingToday", "rename", 20000, "/home/anna/Фото", "2026-12-16T15:32:10+03:00",
            "Отменить переименование 20\u00a0000 файлов в /home/anna/Фото (сегодня 15:32)?"},
        QuestionCase{"OneFileYesterday", "rename", 1, "/tmp", "2026-12-15T09:05:00+03:00",
                     "Отменить переименование 1 файла в /tmp (вчера 09:05)?"},
        QuestionCase{"CopyingEarlier", "copy", 21, "/srv", "2026-11-02T23:59:59+00:00",
                     "Отменить копирование 21 файла в /srv (02.11.2026 23:59)?"},
        QuestionCase{"CopiesAreToldByTheirTarget", "copy", 3, "/home/anna/Фото",
                     "2026-12-16T10:00:00+03:00",
                     "Отменить копирование 3 файлов в /media/usb (сегодня 10:00)?", "/media/usb"},
        QuestionCase{"RenamesElsewhereAreMovesToldByTheirFolder", "rename", 3, "/home/anna/Фото",
                     "2026-12-16T10:00:00+03:00",
                     "Отменить перемещение 3 файлов из /home/anna/Фото (сегодня 10:00)?",
                     "/media/usb"},
        QuestionCase{"ReplacedFilesThatComeBackAreCountedApart", "copy", 119, "/srv",
                     "2026-12-16T10:00:00+03:00",
                     "Отменить копирование 119 файлов и 3 заменённых в /srv (сегодня 10:00)?",
                     nullptr, 3},
        QuestionCase{"OneReplacedFile", "rename", 2, "/srv", "2026-12-16T10:00:00+03:00",
                     "Отменить переименование 2 файлов и 1 заменённого в /srv (сегодня 10:00)?",
                     nullptr, 1},
        QuestionCase{"ElevenIsNotOne", "copy", 11, "/srv", "2026-12-16T00:00:00+00:00",
                     "Отменить копирование 11 файлов в /srv (сегодня 00:00)?"},
        QuestionCase{"ALongFolderKeepsItsRootAndLastParts", "rename", 2,
                     "/media/anna/Флешка Kingston 64/Отпуск 2026/Фото/Горы",
                     "2026-12-16T15:32:10+03:00",
                     "Отменить переименование 2 файлов в /media/…/Отпуск 2026/Фото/Горы (сегодня "
                     "15:32)?"}),
    test::ScenarioName{});

struct FolderCase {
    const char* scenario;
    const char* folder;
    const char* expected;
};

class ShortFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ShortFolderTest, KeepsTheRootAndTheLastPartsThatFit) {
    EXPECT_EQ(shortFolderText(GetParam().folder), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ShortFolderTest,
    ::testing::Values(FolderCase{"ShortIsWhole", "/home/anna/Фото", "/home/anna/Фото"},
                      FolderCase{"LongOnlyTheLastFits",
                                 "/home/anna/Документы/Очень длинное название папки с фото",
                                 "/home/…/Очень длинное название папки с фото"},
                      FolderCase{"ALastPartTooLongForAnyShorteningIsWhole",
                                 "/x/Название папки, которое длиннее сорока знаков",
                                 "/x/Название папки, которое длиннее сорока знаков"},
                      FolderCase{"WindowsSeparators",
                                 "C:\\Users\\anna\\Documents\\Projects\\2026\\Фото\\Горы",
                                 "C:\\…\\Documents\\Projects\\2026\\Фото\\Горы"},
                      FolderCase{"BytesThatAreNoUtf8AreReadAsWindows1251",
                                 "/home/anna/\xc0\xc1\xc2 very long folder name of old bytes",
                                 "/home/…/АБВ very long folder name of old bytes"}),
    test::ScenarioName{});

}  // namespace
}  // namespace plitvane
