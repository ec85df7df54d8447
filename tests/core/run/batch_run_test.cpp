#include "core/run/batch_run.h"
#include "core/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/run/batch_texts.h"
#include "fake_journal_store.h"
#include "fake_window_port.h"
#include "names/name_text.h"
#include "run_fixture.h"
#include "scenario_name.h"
#include "window_texts.h"

namespace plitvane {
namespace {

using test::Contents;
using test::FakeWindowPort;
using test::PrintTo;
using test::RunFixture;
using test::SystemScratch;
using Log = std::vector<std::string>;

// A folder's last part, as the texts name it.
std::string lastPart(const std::string& folder) {
    return folder.substr(folder.find_last_of("/\\") + 1);
}

// The start question over the fixture's folder, with the line that says what the run will do.
std::string startEntry(const RunFixture& fixture, const std::string& what) {
    return std::string("confirm:\r\r\rНачинаем? :)\r\r\r") + what + " в «" +
           lastPart(fixture.folder.path()) + "»\r";
}
// The completion message of a rename in the fixture's folder that did `done` files and passed
// over none.
std::string doneMessage(const RunFixture& fixture, int done) {
    return std::string("info:\rОбработка файлов закончена :)\r") + "\rПереименование в «" +
           lastPart(fixture.folder.path()) + "»\rГотово: " + std::to_string(done) +
           ", пропущено: 0, ошибок: 0.\r";
}
// Stands in a table's log for the start question of one file, which names the fixture's folder.
const std::string kStartOfOneFile = "start question";
const std::string kIdle = std::string("caption:Поехали!");

// ---- The checks before a run, and its ways out ----

struct CheckCase {
    const char* scenario;
    ActionMode mode;
    bool translit;
    bool numbers;
    std::deque<DialogAnswer> answers;
    RunEnding ending;
    Log log;
};

class BatchRunChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(BatchRunChecks, CheckInOrderAndGiveTheButtonBackOnEveryWayOut) {
    const CheckCase& c = GetParam();
    RunFixture fixture(Contents{{"Щука.txt", "pike"}});
    fixture.port.mode = c.mode;
    fixture.port.translit = c.translit;
    fixture.port.numbers = c.numbers;
    fixture.port.answers = c.answers;
    const BatchReport report = fixture.run();
    EXPECT_EQ(report.ending, c.ending);
    Log expected = c.log;
    std::replace(expected.begin(), expected.end(), kStartOfOneFile,
                 startEntry(fixture, "Переименовать 1 файл"));
    EXPECT_EQ(fixture.port.log, expected);
    EXPECT_EQ(fixture.folder.contents(), (Contents{{"Щука.txt", "pike"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, BatchRunChecks,
    ::testing::Values(
        CheckCase{"no_method_whatever_else",
                  ActionMode::None,
                  false,
                  false,
                  {},
                  RunEnding::NoMethod,
                  {"enabled:0",
                   std::string(
                       "info:Вначале надо выбрать способ - копировать или просто переименовывать."),
                   "enabled:1", kIdle}},
        CheckCase{"no_method_with_actions",
                  ActionMode::None,
                  true,
                  true,
                  {},
                  RunEnding::NoMethod,
                  {"enabled:0",
                   std::string(
                       "info:Вначале надо выбрать способ - копировать или просто переименовывать."),
                   "enabled:1", kIdle}},
        CheckCase{
            "method_without_action",
            ActionMode::Copy,
            false,
            false,
            {},
            RunEnding::NoAction,
            {"enabled:0", std::string("info:Необходимо выбрать хотя бы какое-нибудь действие."),
             "enabled:1", kIdle}},
        CheckCase{"start_cancelled",
                  ActionMode::Rename,
                  true,
                  false,
                  {DialogAnswer::Cancel},
                  RunEnding::NotConfirmed,
                  {"enabled:0", kStartOfOneFile, "enabled:1", kIdle}}),
    test::ScenarioName());

// A stop asked for while the run plans ends it there: no question, no journal, nothing done.
TEST(BatchRun, AStopWhilePlanningEndsTheRunBeforeAnythingIsAsked) {
    RunFixture fixture(Contents{{"Щука.txt", "pike"}, {"Ёлка.txt", "tree"}});
    test::FakeJournalStore journals;
    const std::atomic<bool> stop = true;
    const BatchReport report = fixture.run({.journals = &journals, .stop = &stop});
    EXPECT_EQ(report.ending, RunEnding::StoppedWhilePlanning);
    EXPECT_TRUE(report.stopped);
    EXPECT_EQ(fixture.port.log, (Log{"enabled:0", "enabled:1", kIdle}));
    EXPECT_EQ(journals.created, 0);
    EXPECT_EQ(fixture.folder.contents(), (Contents{{"Щука.txt", "pike"}, {"Ёлка.txt", "tree"}}));
}

// The start question stays, and says that nothing will be done; nothing enters the history.
TEST(BatchRun, EmptyListAsksThenReportsAndRereadsWithoutFileSteps) {
    RunFixture fixture(Contents{});
    test::FakeJournalStore journals;
    const BatchReport report = fixture.run({.journals = &journals});
    EXPECT_EQ(report.ending, RunEnding::Completed);
    const std::string start = std::string("confirm:\r\r\rНачинаем? :)\r\r\r") +
                              "В списке нет файлов: ничего не будет сделано.\r";
    EXPECT_EQ(fixture.port.log,
              (Log{"enabled:0", start, doneMessage(fixture, 0), "refresh", "enabled:1", kIdle}));
    EXPECT_EQ(journals.created, 0);
}

TEST(BatchRun, CaptionCountsEveryFileAndTheLastStaysThroughTheEnd) {
    Contents files;
    for (int i = 1; i <= 12; ++i) {
        files["Файл " + std::to_string(100 + i) + ".txt"] = "content " + std::to_string(i);
    }
    RunFixture fixture(files);
    fixture.run();
    Log expected{"enabled:0", startEntry(fixture, "Переименовать 12 файлов")};
    for (int i = 1; i <= 12; ++i) {
        expected.push_back("caption:" + std::to_string(i) + " из 12");
    }
    expected.insert(expected.end(), {doneMessage(fixture, 12), "refresh", "enabled:1", kIdle});
    EXPECT_EQ(fixture.port.log, expected);
}

// ---- What happens to the files ----

TEST(BatchRun, RenamesInListOrderWithNumbersAndKeepsEachContent) {
    RunFixture fixture(Contents{{"Красивая картинка.jpg", "picture"}, {"Семья.jpg", "family"}});
    fixture.port.names = {"Семья.jpg", "Красивая картинка.jpg"};  // the list's order decides
    fixture.port.numbers = true;
    const BatchReport report = fixture.run();
    EXPECT_EQ(report.done, 2);
    EXPECT_EQ(fixture.folder.contents(),
              (Contents{{"1-semya.jpg", "family"}, {"2-krasivaya-kartinka.jpg", "picture"}}));
}

// Files moved to another folder leave the list: it is read again after the run, as after a
// run in place, so that a second start does not meet files that are gone.
TEST(BatchRun, MovesIntoTheDestinationAndReadsTheListAgain) {
    RunFixture fixture(Contents{{"Щука.txt", "pike"}});
    SystemScratch destination;
    fixture.port.where = true;
    fixture.port.whereDir = destination.path();
    fixture.run();
    EXPECT_EQ(fixture.folder.contents(), Contents{});
    EXPECT_EQ(destination.contents(), (Contents{{"schuka.txt", "pike"}}));
    EXPECT_EQ(std::count(fixture.port.log.begin(), fixture.port.log.end(), "refresh"), 1);
}

// What a run is called follows where its results go: a rename into another folder is a move,
// a destination at the source folder itself leaves a rename a rename.
struct KindCase {
    const char* scenario;
    ActionMode mode;
    enum { InPlace, SameFolderAsDestination, OtherFolder } destination;
    RunKind kind;
    const char* verb;
    const char* heading;
};

class BatchRunKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(BatchRunKind, TheStartQuestionAndTheReportNameWhatTheRunDoes) {
    const KindCase& c = GetParam();
    RunFixture fixture(Contents{{"Щука.txt", "pike"}});
    SystemScratch other;
    fixture.port.mode = c.mode;
    fixture.port.where = c.destination != KindCase::InPlace;
    fixture.port.whereDir =
        c.destination == KindCase::OtherFolder ? other.path() : fixture.folder.path();
    const BatchReport report = fixture.run();
    EXPECT_EQ(report.kind, c.kind);
    const std::string source = "«" + lastPart(fixture.folder.path()) + "»";
    const std::string folders = c.destination == KindCase::OtherFolder
                                    ? " из " + source + " в «" + lastPart(other.path()) + "»"
                                    : " в " + source;
    EXPECT_EQ(fixture.port.log[1], std::string("confirm:\r\r\rНачинаем? :)\r\r\r") + c.verb +
                                       " 1 файл" + folders + "\r");
    EXPECT_EQ(fixture.port.log[3].find(std::string("\rОбработка файлов закончена :)\r") + "\r" +
                                       c.heading + folders + "\rГотово: 1,"),
              5u)
        << fixture.port.log[3];
    const Contents done{{"schuka.txt", "pike"}};
    EXPECT_EQ(other.contents(), c.destination == KindCase::OtherFolder ? done : Contents());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BatchRunKind,
    ::testing::Values(KindCase{"rename_in_place", ActionMode::Rename, KindCase::InPlace,
                               RunKind::Rename, "Переименовать", "Переименование"},
                      KindCase{"rename_with_the_source_as_destination", ActionMode::Rename,
                               KindCase::SameFolderAsDestination, RunKind::Rename, "Переименовать",
                               "Переименование"},
                      KindCase{"rename_into_another_folder_is_a_move", ActionMode::Rename,
                               KindCase::OtherFolder, RunKind::Move, "Переместить", "Перемещение"},
                      KindCase{"copy_into_another_folder", ActionMode::Copy, KindCase::OtherFolder,
                               RunKind::Copy, "Скопировать", "Копирование"}),
    test::ScenarioName());

struct OverwriteCase {
    const char* scenario;
    std::deque<DialogAnswer> answers;
    int questions;
    Contents result;
};

class BatchRunOverwrite : public ::testing::TestWithParam<OverwriteCase> {};

// Three listed files whose targets exist (a, b, d) around one whose target is free (c).
TEST_P(BatchRunOverwrite, AnswersDecideThisFileAndLaterOnes) {
    const OverwriteCase& c = GetParam();
    RunFixture fixture(
        Contents{{"А.txt", "new a"}, {"Б.txt", "new b"}, {"В.txt", "new c"}, {"Г.txt", "new d"}});
    for (const char* name : {"a.txt", "b.txt", "g.txt"}) {
        fixture.folder.write(name, std::string("old ") + name);
    }
    fixture.port.answers = {DialogAnswer::OK};
    fixture.port.answers.insert(fixture.port.answers.end(), c.answers.begin(), c.answers.end());
    fixture.run();
    EXPECT_EQ(fixture.port.overwriteQuestions, c.questions);
    EXPECT_EQ(fixture.shownContents(), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, BatchRunOverwrite,
    ::testing::Values(
        OverwriteCase{"no_to_all_passes_later_existing_over_but_moves_free_ones",
                      {DialogAnswer::NoToAll},
                      1,
                      {{"А.txt", "new a"},
                       {"Б.txt", "new b"},
                       {"v.txt", "new c"},
                       {"Г.txt", "new d"},
                       {"a.txt", "old a.txt"},
                       {"b.txt", "old b.txt"},
                       {"g.txt", "old g.txt"}}},
        OverwriteCase{
            "yes_to_all_replaces_without_asking_again",
            {DialogAnswer::YesToAll},
            1,
            {{"a.txt", "new a"}, {"b.txt", "new b"}, {"v.txt", "new c"}, {"g.txt", "new d"}}},
        OverwriteCase{"yes_and_no_ask_again_each_time",
                      {DialogAnswer::Yes, DialogAnswer::No, DialogAnswer::Yes},
                      3,
                      {{"a.txt", "new a"},
                       {"Б.txt", "new b"},
                       {"b.txt", "old b.txt"},
                       {"v.txt", "new c"},
                       {"g.txt", "new d"}}},
        OverwriteCase{"closed_question_passes_over_and_asks_again",
                      {DialogAnswer::Cancel, DialogAnswer::Cancel, DialogAnswer::Cancel},
                      3,
                      {{"А.txt", "new a"},
                       {"Б.txt", "new b"},
                       {"v.txt", "new c"},
                       {"Г.txt", "new d"},
                       {"a.txt", "old a.txt"},
                       {"b.txt", "old b.txt"},
                       {"g.txt", "old g.txt"}}}),
    test::ScenarioName());

TEST(BatchRun, OverwriteQuestionNamesTheNewName) {
    RunFixture fixture(Contents{{"А.txt", "new"}, {"a.txt", "old"}});
    fixture.port.names = {"А.txt"};
    fixture.run();
    EXPECT_NE(std::find(fixture.port.log.begin(), fixture.port.log.end(),
                        "confirm:Файлов a.txt существует. Перезаписать?\r"),
              fixture.port.log.end());
}

struct CollisionCase {
    const char* scenario;
    bool outsideFile;  // a file that is not listed stands at the shared new name
    std::deque<DialogAnswer> answers;
    Contents result;
};

class BatchRunCollisions : public ::testing::TestWithParam<CollisionCase> {};

// Three names that all give elka.txt: whatever the answers, no listed file's content is lost;
// only the outside file, and only with consent.
TEST_P(BatchRunCollisions, NoListedContentIsLost) {
    const CollisionCase& c = GetParam();
    RunFixture fixture(Contents{{"Ёлка.txt", "yo"}, {"Елка.txt", "ye"}, {"Элка.txt", "e"}});
    fixture.port.names = {"Елка.txt", "Ёлка.txt", "Элка.txt"};
    if (c.outsideFile) {
        fixture.folder.write("elka.txt", "outside");
    }
    fixture.port.answers = {DialogAnswer::OK};
    fixture.port.answers.insert(fixture.port.answers.end(), c.answers.begin(), c.answers.end());
    const BatchReport report = fixture.run();
    EXPECT_EQ(fixture.shownContents(), c.result);
    EXPECT_EQ(report.done + report.passedOver + report.failed, 3);
    EXPECT_TRUE(fixture.port.answers.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Policies, BatchRunCollisions,
    ::testing::Values(
        CollisionCase{"free_name_first_takes_it",
                      false,
                      {},
                      {{"elka.txt", "ye"}, {"Ёлка.txt", "yo"}, {"Элка.txt", "e"}}},
        CollisionCase{"yes_to_all_replaces_the_outside_file_once",
                      true,
                      {DialogAnswer::YesToAll},
                      {{"elka.txt", "ye"}, {"Ёлка.txt", "yo"}, {"Элка.txt", "e"}}},
        CollisionCase{"yes_then_no_more_questions_for_the_name_this_run_gave",
                      true,
                      {DialogAnswer::Yes},
                      {{"elka.txt", "ye"}, {"Ёлка.txt", "yo"}, {"Элка.txt", "e"}}},
        CollisionCase{
            "no_to_all_keeps_everything",
            true,
            {DialogAnswer::NoToAll},
            {{"elka.txt", "outside"}, {"Елка.txt", "ye"}, {"Ёлка.txt", "yo"}, {"Элка.txt", "e"}}},
        CollisionCase{"no_then_yes_lets_the_second_replace_the_outside_file",
                      true,
                      {DialogAnswer::No, DialogAnswer::Yes},
                      {{"elka.txt", "yo"}, {"Елка.txt", "ye"}, {"Элка.txt", "e"}}}),
    test::ScenarioName());

// Numbering "0" gives "1 0", the name of a listed file that has not had its turn: that file
// moves on first, and nothing is asked or lost.
TEST(BatchRun, AChainMovesTheHolderFirst) {
    RunFixture fixture(Contents{{"0", "zero"}, {"1 0", "one zero"}});
    fixture.port.translit = false;
    fixture.port.numbers = true;
    fixture.port.answers = {DialogAnswer::OK, DialogAnswer::YesToAll};
    const BatchReport report = fixture.run();
    EXPECT_EQ(fixture.port.overwriteQuestions, 0);
    EXPECT_EQ(report.done, 2);
    EXPECT_EQ(fixture.folder.contents(), (Contents{{"1 0", "zero"}, {"2 1 0", "one zero"}}));
    EXPECT_NE(std::find(fixture.port.log.begin(), fixture.port.log.end(), "caption:2 из 2"),
              fixture.port.log.end());
}

TEST(BatchRun, AListedFileThatVanishedFailsWithItsReason) {
    RunFixture fixture(Contents{{"Дом.txt", "house"}});
    fixture.port.names = {"Дом.txt", "Сад.txt"};
    const BatchReport report = fixture.run();
    ASSERT_EQ(report.notDone.size(), 1u);
    EXPECT_EQ(report.notDone[0].listedName, "Сад.txt");
    EXPECT_EQ(report.notDone[0].error, std::errc::no_such_file_or_directory);
    EXPECT_EQ(fixture.folder.contents(), (Contents{{"dom.txt", "house"}}));
}

TEST(BatchRun, TheFileItselfAtItsTargetIsPassedOverWithoutAQuestion) {
    RunFixture fixture(Contents{{"photo.jpg", "photo"}, {"readme", "text"}});
    fixture.port.answers = {DialogAnswer::OK};
    const BatchReport report = fixture.run();
    EXPECT_EQ(fixture.port.overwriteQuestions, 0);
    EXPECT_EQ(report.passedOver, 2);
    EXPECT_EQ(report.failed, 0);
    EXPECT_EQ(fixture.folder.contents(), (Contents{{"photo.jpg", "photo"}, {"readme", "text"}}));
}

TEST(BatchRun, AnEmptyNewNameIsPassedOver) {
    RunFixture fixture(Contents{{"---", "hyphens"}, {"ь", "sign"}});
    const BatchReport report = fixture.run();
    EXPECT_EQ(report.passedOver, 2);
    EXPECT_EQ(fixture.folder.contents(), (Contents{{"---", "hyphens"}, {"ь", "sign"}}));
}

// Failures are told: a folder at the target; the run goes on.
TEST(BatchRun, FailuresAreRecordedAndTheRunGoesOn) {
    RunFixture fixture(Contents{{"Дом.txt", "house"}, {"Сад.txt", "garden"}});
    fixture.folder.makeFolder("dom.txt");
    const BatchReport report = fixture.run();
    EXPECT_EQ(fixture.port.overwriteQuestions, 0);
    ASSERT_EQ(report.notDone.size(), 1u);
    EXPECT_EQ(report.notDone[0].listedName, "Дом.txt");
    EXPECT_EQ(report.notDone[0].outcome, FileOutcome::Folder);
    EXPECT_EQ(report.done, 1);
    EXPECT_EQ(fixture.folder.contents(),
              (Contents{{"Дом.txt", "house"}, {"dom.txt", "<folder>"}, {"sad.txt", "garden"}}));
    const std::string completion = fixture.port.log[fixture.port.log.size() - 4];
    EXPECT_EQ(completion.rfind(std::string("info:\rОбработка файлов закончена :)\r"), 0), 0u);
    EXPECT_NE(completion.find("Готово: 1, пропущено: 0, ошибок: 1."), std::string::npos);
    EXPECT_NE(completion.find("Дом.txt → dom.txt: на месте нового имени стоит папка"),
              std::string::npos);
}

// The summary comes first; then, after the mark that a window shows apart, every file not
// done, failures first.
TEST(BatchRun, CompletionListsEveryFileNotDoneFailuresFirst) {
    BatchReport report;
    report.notDone.assign(24,
                          FileNote{"x.txt", "x.txt", FileOutcome::Failed, systemError(EACCES), {}});
    report.notDone.insert(report.notDone.begin(),
                          FileNote{"---", "", FileOutcome::EmptyName, {}, {}});
    report.failed = 24;
    report.passedOver = 1;
    const std::string text = completionText(russian(), report, kWindowUndoHint);
    const std::size_t mark = text.find(kDetailsMark);
    ASSERT_NE(mark, std::string::npos);
    const std::string summary = text.substr(0, mark);
    EXPECT_TRUE(summary.starts_with(std::string_view("\rОбработка файлов закончена :)\r")));
    EXPECT_NE(summary.find("Готово: 0, пропущено: 1, ошибок: 24."), std::string::npos);
    EXPECT_TRUE(summary.ends_with(std::string_view("Отменить: Ctrl+Z")));
    std::vector<std::string> lines;
    for (std::size_t at = mark + 1; at <= text.size();) {
        const std::size_t end = std::min(text.find('\r', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_TRUE(lines[0].starts_with("x.txt → x.txt: ")) << lines[0];
    EXPECT_EQ(lines[24], "--- → : новое имя пустое");
}

// A window holds the run at its caption while it asks whether to stop: a stop asked for there
// comes before the file the caption named, and the caption goes back to the last file taken.
struct StopAtCaptionCase {
    const char* scenario;
    std::string stopAt;  // the caption at which the stop is asked for
    int done;
    std::string lastCaption;
};

class StopAtCaption : public ::testing::TestWithParam<StopAtCaptionCase> {};

TEST_P(StopAtCaption, TheCaptionNeverNamesAFileNotTaken) {
    struct AskingPort : FakeWindowPort {
        std::string stopAt;
        std::atomic<bool> stop = false;
        void SetStartCaption(const std::string& caption) override {
            FakeWindowPort::SetStartCaption(caption);
            if (caption == stopAt) {
                stop = true;
            }
        }
    };
    RunFixture fixture(Contents{{"А.txt", "a"}, {"Б.txt", "b"}, {"В.txt", "c"}});
    AskingPort port;
    port.names = fixture.port.names;
    port.sourceDir = fixture.port.sourceDir;
    port.stopAt = GetParam().stopAt;
    const BatchReport report =
        BatchRun(port, fixture.files, {.catalogue = russian(), .stop = &port.stop});
    EXPECT_TRUE(report.stopped);
    EXPECT_EQ(report.done, GetParam().done);
    // The caption that stands while the report is read.
    std::string shown;
    for (const std::string& entry : port.log) {
        if (entry.starts_with("info:")) {
            break;
        }
        if (entry.starts_with("caption:")) {
            shown = entry;
        }
    }
    EXPECT_EQ(shown, "caption:" + GetParam().lastCaption);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, StopAtCaption,
    ::testing::Values(StopAtCaptionCase{"at_the_first_file", "1 из 3", 0, "Поехали!"},
                      StopAtCaptionCase{"at_the_second_file", "2 из 3", 1, "1 из 3"},
                      StopAtCaptionCase{"at_the_last_file", "3 из 3", 2, "2 из 3"}),
    test::ScenarioName());

// No step goes ahead of its journal line: a journal that cannot be written moves nothing, and
// says for each file that the journal was why.
TEST(BatchRunJournal, AJournalThatCannotBeWrittenMovesNothing) {
    const Contents contents{{"Ёлка.txt", "tree"}, {"Семья.jpg", "family"}};
    RunFixture fixture(contents);
    fixture.port.mode = ActionMode::Rename;
    fixture.port.translit = true;
    test::FakeJournalStore journals;
    journals.failure = systemError(ENOSPC);
    RunSettings settings;
    settings.journals = &journals;
    const BatchReport report = BatchRun(fixture.port, fixture.files, settings);
    EXPECT_EQ(report.done, 0);
    ASSERT_EQ(report.notDone.size(), 2u);
    for (const FileNote& note : report.notDone) {
        EXPECT_EQ(note.outcome, FileOutcome::JournalFailed);
        EXPECT_EQ(note.error, systemError(ENOSPC));
    }
    EXPECT_EQ(fixture.folder.contents(), contents);
}

}  // namespace
}  // namespace plitvane
