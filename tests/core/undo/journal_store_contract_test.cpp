// The journal store as every system must keep it: the same tests on each system's files and
// through each system's seam of calls.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/undo/run_journal.h"
#include "platform/system.h"
#include "scenario_name.h"
#include "system_under_test.h"

namespace plitvane {
namespace {

using Contents = std::map<std::string, std::string>;

const FileIdentity kFile{
    .device = 7, .inode = 11, .size = 5, .modifiedSeconds = 1, .modifiedNanoseconds = 0};

JournalHeader headerOf(const std::string& folder) {
    JournalHeader header;
    header.method = "rename";
    header.folder = folder;
    header.target = folder;
    return header;
}

class JournalStoreContract : public ::testing::Test {
  protected:
    std::unique_ptr<JournalSink> start(JournalStore& journals) {
        JournalHeader header = headerOf("Фото");
        Result<std::unique_ptr<JournalSink>> sink = journals.create(header);
        EXPECT_TRUE(sink) << sink.error().message();
        return sink ? std::move(*sink) : nullptr;
    }

    std::vector<std::string> ids() { return store->ids().valueOr({}); }

    test::SystemScratch place;
    std::unique_ptr<JournalStore> store = makeJournalStoreIn(place.path());
};

TEST_F(JournalStoreContract, AJournalIsListedReadAndHeldWhileItsRunGoes) {
    JournalHeader header = headerOf("Фото");
    Result<std::unique_ptr<JournalSink>> run = store->create(header);
    ASSERT_TRUE(run) << run.error().message();
    EXPECT_TRUE(header.start.size() == 25 && (header.start[19] == '+' || header.start[19] == '-'))
        << header.start;
    EXPECT_EQ(ids(), std::vector<std::string>{header.id});
    EXPECT_TRUE(store->inUse(header.id));
    EXPECT_EQ(store->reopen(header.id).error(), std::errc::device_or_resource_busy);
    const Result<Journal> read = store->read(header.id);  // reading is never blocked by the lock
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->header.folder, "Фото");
    EXPECT_EQ(place.contents(), (Contents{{header.id + ".journal", journalHeaderText(header)}}));

    run->reset();
    EXPECT_FALSE(store->inUse(header.id));
    const Result<std::unique_ptr<JournalSink>> undo = store->reopen(header.id);
    ASSERT_TRUE(undo) << undo.error().message();
    EXPECT_TRUE(store->inUse(header.id));
    EXPECT_EQ(store->reopen(header.id).error(), std::errc::device_or_resource_busy);
}

TEST_F(JournalStoreContract, TheFoldersAreMadeWhereMissing) {
    const std::unique_ptr<JournalStore> deeper = makeJournalStoreIn(place.pathOf("runs"));
    ASSERT_TRUE(start(*deeper));
    EXPECT_EQ(deeper->ids().valueOr({}).size(), 1u);
    EXPECT_EQ(place.contents().count("runs"), 1u);
}

TEST_F(JournalStoreContract, KeepsTheNewestRuns) {
    for (std::size_t i = 0; i < JournalStore::kKeptRuns + 2; ++i) {
        ASSERT_TRUE(start(*store));
    }
    const std::vector<std::string> kept = ids();
    ASSERT_EQ(kept.size(), JournalStore::kKeptRuns);
    EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end(), std::greater<>()));
    EXPECT_EQ(place.contents().size(), JournalStore::kKeptRuns);
}

// Lines added to a journal cut mid-line start on a line of their own.
TEST_F(JournalStoreContract, ReopenedAfterACutTheNewLinesStandWhole) {
    {
        const auto run = start(*store);
        appendStepLine(run->lines(), 0, JournalOp::Move, kFile, "a", "b");
        run->lines() += "d\t";  // cut off here
        ASSERT_EQ(run->secure(), std::error_code());
    }
    const std::string id = ids().at(0);
    {
        const auto undo = store->reopen(id);
        ASSERT_TRUE(undo);
        appendUndoneLine((*undo)->lines(), 0);
    }
    const Result<Journal> journal = store->read(id);
    ASSERT_TRUE(journal);
    ASSERT_EQ(journal->steps.size(), 1u);
    EXPECT_TRUE(journal->steps[0].undone);
}

// What a run killed early leaves is no run: it is not listed, and goes once no process holds it.
struct LeftoverCase {
    const char* scenario;
    std::string fileName;
    std::string content;
};

class JournalLeftovers : public JournalStoreContract,
                         public ::testing::WithParamInterface<LeftoverCase> {};

TEST_P(JournalLeftovers, GoAtTheNextStart) {
    place.write(GetParam().fileName, GetParam().content);
    ASSERT_TRUE(start(*store));
    const std::vector<std::string> kept = ids();
    ASSERT_EQ(kept.size(), 1u);
    const Contents files = place.contents();
    EXPECT_EQ(files.size(), 1u);
    EXPECT_EQ(files.count(kept[0] + ".journal"), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    KilledRuns, JournalLeftovers,
    ::testing::Values(
        // Killed before its header reached the disk: an empty journal under its id.
        LeftoverCase{"empty_journal", "20200101-000000-000.journal", ""},
        // Killed while its header was written, before the journal had its name.
        LeftoverCase{"journal_being_started", "20200101-000000-000.journal.new", "plitvane"}),
    test::ScenarioName());

// Whichever call fails, a journal under an id has its whole header, no journal being started
// is left beside it after the next start, and every line that was secured is read back.
TEST(JournalStoreFaults, AFailureAtAnyCallLeavesNoHalfJournal) {
    int failures = 0;
    for (int k = 1;; ++k) {
        test::SystemScratch place;
        test::FailingSystem system;
        system.failStep(k);
        bool secured = false;
        {
            const std::unique_ptr<JournalStore> journals = system.journalStoreIn(place.path());
            JournalHeader header = headerOf("Фото");
            Result<std::unique_ptr<JournalSink>> run = journals->create(header);
            if (run) {
                appendStepLine((*run)->lines(), 0, JournalOp::Move, kFile, "a", "b");
                secured = !(*run)->secure();
            }
        }
        if (system.steps() < k) {
            EXPECT_TRUE(secured);
            break;  // every call was made and none failed
        }
        ++failures;
        SCOPED_TRACE("call " + std::to_string(k) + " failed");
        const std::unique_ptr<JournalStore> journals = makeJournalStoreIn(place.path());
        const std::vector<std::string> before = journals->ids().valueOr({});
        ASSERT_LE(before.size(), 1u);
        for (const std::string& id : before) {
            const Result<Journal> journal = journals->read(id);
            ASSERT_TRUE(journal) << journal.error().message();
            EXPECT_EQ(journal->header.method, "rename");
            if (secured) {
                EXPECT_EQ(journal->steps.size(), 1u);
            }
        }
        JournalHeader next = headerOf("Фото");
        ASSERT_TRUE(journals->create(next));
        const Contents files = place.contents();
        EXPECT_EQ(files.size(), before.size() + 1);
        EXPECT_TRUE(std::all_of(files.begin(), files.end(),
                                [](const auto& file) { return file.first.ends_with(".journal"); }));
    }
    EXPECT_GT(failures, 5);
}

}  // namespace
}  // namespace plitvane
