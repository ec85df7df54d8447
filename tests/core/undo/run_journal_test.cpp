#include "core/undo/run_journal.h"

#include "core/errors.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/system.h"
#include "scenario_name.h"
#include "scratch_folder.h"

namespace plitvane {
namespace {

using test::PrintTo;

const FileIdentity kBefore{.device = 2049,
                           .inode = 1234567,
                           .size = 4096,
                           .modifiedSeconds = 1797346314,
                           .modifiedNanoseconds = 5};
const FileIdentity kMade{.device = 64768,
                         .inode = 99,
                         .size = 4096,
                         .modifiedSeconds = 1797346314,
                         .modifiedNanoseconds = 842990946};

// A journal of every kind of line, names with every byte that needs escaping.
std::string fullJournal() {
    std::string text = journalHeaderText({.id = "20261215-143924-123",
                                          .start = "2026-12-15T14:39:24+01:00",
                                          .method = "rename",
                                          .actions = "translit,numbers",
                                          .folder = "/home/u/Фото\tс табом",
                                          .target = "/home/u/Фото\tс табом",
                                          .files = 4});
    appendStepLine(text, 0, JournalOp::Move, kBefore, "Ёлка\n.txt", "elka.txt");
    appendStepLine(text, 1, JournalOp::Copy, kBefore, "back\\slash\x01", "\xff\xfe.bin");
    appendStepLine(text, 2, JournalOp::Move, kBefore, "a", "c");
    appendDoneLine(text, 0);
    appendMadeLine(text, 1, kMade);
    appendDoneLine(text, 2);
    appendStepLine(text, 3, JournalOp::Move, kBefore, "b", "d");
    appendTrashedLine(text, 3,
                      {"/home/u/.local/share/Trash/files/d", "/t/info/d.trashinfo", kMade});
    appendFailedLine(text, 3, systemError(28));
    appendEndLine(text, true);
    appendFileBackLine(text, 2);
    return text;
}

TEST(RunJournal, EveryLineReadsBackAsWritten) {
    const auto journal = parseJournal(fullJournal());
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->header.id, "20261215-143924-123");
    EXPECT_EQ(journal->header.start, "2026-12-15T14:39:24+01:00");
    EXPECT_EQ(journal->header.actions, "translit,numbers");
    EXPECT_EQ(journal->header.folder, "/home/u/Фото\tс табом");
    EXPECT_EQ(journal->header.files, 4);
    ASSERT_EQ(journal->steps.size(), 4u);
    const auto& steps = journal->steps;
    EXPECT_EQ(journal->from(steps[0]), "Ёлка\n.txt");
    EXPECT_EQ(steps[0].before, kBefore);
    EXPECT_EQ(steps[0].result, StepResult::Done);
    EXPECT_EQ(journal->made(steps[0]), nullptr);
    EXPECT_EQ(steps[1].op, JournalOp::Copy);
    EXPECT_EQ(journal->from(steps[1]), "back\\slash\x01");
    EXPECT_EQ(journal->to(steps[1]), "\xff\xfe.bin");
    ASSERT_NE(journal->made(steps[1]), nullptr);
    EXPECT_EQ(*journal->made(steps[1]), kMade);
    EXPECT_EQ(journal->to(steps[2]), "c");
    EXPECT_TRUE(steps[2].fileBack);
    EXPECT_FALSE(steps[2].undone);
    EXPECT_EQ(steps[3].result, StepResult::Failed);
    EXPECT_EQ(steps[3].error(), systemError(28));
    ASSERT_EQ(steps[3].trashed, 0);
    EXPECT_EQ(journal->trashed.at(0),
              (TrashedFile{"/home/u/.local/share/Trash/files/d", "/t/info/d.trashinfo", kMade}));
    EXPECT_EQ(journal->ending, JournalEnding::Stopped);
    EXPECT_EQ(doneCount(*journal), 3);
}

// A journal read from its file a piece at a time reads as the whole text does, wherever the
// pieces break its lines.
TEST(RunJournal, ReadInPiecesItReadsAsAWhole) {
    const std::string text = fullJournal() + "d\t3";  // and a line cut off
    const auto whole = parseJournal(text);
    ASSERT_TRUE(whole);
    const auto stepsText = [](const Journal& journal) {
        std::string out;
        for (const JournalStep& step : journal.steps) {
            appendStepLine(out, 0, step.op, step.before, journal.from(step), journal.to(step));
            out += std::to_string(static_cast<int>(step.result)) + (journal.made(step) ? "m" : "") +
                   std::to_string(step.trashed) + (step.fileBack ? "b" : "") + "\n";
        }
        return out + journal.header.id + journal.header.folder +
               std::to_string(static_cast<int>(journal.ending));
    };
    for (std::size_t piece = 1; piece <= 64; ++piece) {
        JournalReader reader(text.size());
        for (std::size_t at = 0; at < text.size(); at += piece) {
            reader.take(std::string_view(text).substr(at, piece));
        }
        const auto pieces = std::move(reader).finish();
        ASSERT_TRUE(pieces) << piece;
        EXPECT_EQ(stepsText(*pieces), stepsText(*whole)) << piece;
    }
}

// Journals of the version before kept no identity for a trashed file: it reads as unknown.
TEST(RunJournal, ATrashLineWithoutItsFilesIdentityReadsAsUnknown) {
    JournalHeader header;
    header.id = "1";
    std::string text = journalHeaderText(header);
    appendStepLine(text, 0, JournalOp::Move, kBefore, "a", "b");
    text += "t\t0\t/trash/files/b\t/trash/info/b.trashinfo\n";
    const auto journal = parseJournal(text);
    ASSERT_TRUE(journal);
    ASSERT_EQ(journal->trashed.size(), 1u);
    EXPECT_EQ(journal->trashed[0],
              (TrashedFile{"/trash/files/b", "/trash/info/b.trashinfo", FileIdentity{}}));
}

TEST(RunJournal, TheLinesOfAFileStayShort) {
    std::string lines;
    appendStepLine(lines, 99999, JournalOp::Move, kBefore, "", "");
    appendDoneLine(lines, 99999);
    EXPECT_LE(lines.size(), 100u) << lines;
}

// Cut anywhere, a journal reads as its whole lines: a cut line counts as never written.
struct CutCase {
    const char* scenario;
    std::string cutAfter;  // the text up to and including this, then one more byte
    std::size_t steps;
    StepResult firstResult;
    JournalEnding ending;
};

class RunJournalCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(RunJournalCut, ReadsUpToTheLastWholeLine) {
    const std::string text = fullJournal();
    const std::size_t at = text.find(GetParam().cutAfter);
    ASSERT_NE(at, std::string::npos);
    const auto journal = parseJournal(text.substr(0, at + GetParam().cutAfter.size() + 1));
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->steps.size(), GetParam().steps);
    if (!journal->steps.empty()) {
        EXPECT_EQ(journal->steps[0].result, GetParam().firstResult);
    }
    EXPECT_EQ(journal->ending, GetParam().ending);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, RunJournalCut,
    ::testing::Values(
        CutCase{"in_the_header", "files\t", 0, StepResult::Unknown, JournalEnding::None},
        CutCase{"in_a_step_line", "s\t1\tcopy", 1, StepResult::Unknown, JournalEnding::None},
        CutCase{"in_a_done_line", "\nd", 3, StepResult::Unknown, JournalEnding::None},
        CutCase{"after_a_done_line", "d\t0\n", 3, StepResult::Done, JournalEnding::None},
        CutCase{"in_the_end_line", "end\tstop", 4, StepResult::Done, JournalEnding::None}),
    test::ScenarioName());

TEST(RunJournal, OtherTextIsNoJournal) {
    for (const std::string text :
         {"", "plitvane-journal\t1", "plitvane-journal\t3\n", "#!/bin/sh\n"}) {
        EXPECT_FALSE(parseJournal(text)) << text;
    }
}

struct StateCase {
    const char* scenario;
    std::string lines;  // after two steps, 0 and 1
    RunState state;
};

class RunJournalState : public ::testing::TestWithParam<StateCase> {};

TEST_P(RunJournalState, TheHistoryTellsTheRunsState) {
    JournalHeader header;
    header.id = "1";
    std::string text = journalHeaderText(header);
    appendStepLine(text, 0, JournalOp::Move, kBefore, "a", "b");
    appendStepLine(text, 1, JournalOp::Move, kBefore, "c", "d");
    const auto journal = parseJournal(text + GetParam().lines);
    ASSERT_TRUE(journal);
    EXPECT_EQ(runState(*journal), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(
    States, RunJournalState,
    ::testing::Values(
        StateCase{"complete", "d\t0\nd\t1\nend\tcomplete\n", RunState::Complete},
        StateCase{"killed", "d\t0\n", RunState::Interrupted},
        StateCase{"stopped", "d\t0\nf\t1\t125\nend\tstopped\n", RunState::Interrupted},
        StateCase{"undone", "d\t0\nd\t1\nend\tcomplete\nu\t1\nu\t0\n", RunState::Undone},
        // A failed step changed nothing: there is nothing of it to undo.
        StateCase{"undone_with_a_failure", "d\t0\nf\t1\t2\nend\tcomplete\nu\t0\n",
                  RunState::Undone},
        StateCase{"partly_undone", "d\t0\nd\t1\nend\tcomplete\nu\t1\n", RunState::PartlyUndone},
        // Each file back, but not the files they had replaced (the trash was emptied).
        StateCase{"files_back_but_not_what_they_replaced",
                  "d\t0\nd\t1\nend\tcomplete\nb\t1\nb\t0\n", RunState::PartlyUndone}),
    test::ScenarioName());

// The journals are the user's own: a folder and files that no one else can read.
TEST(PosixJournalStore, KeepsItsJournalsPrivately) {
    test::ScratchFolder home;
    const std::string folder = home.path() + "/state/plitvane/runs";
    const std::unique_ptr<JournalStore> store = makeJournalStoreIn(folder);
    JournalHeader header;
    header.method = "rename";
    ASSERT_TRUE(store->create(header));
    struct stat st;
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat((folder + "/" + header.id + ".journal").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace plitvane
