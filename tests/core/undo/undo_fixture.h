#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "core/run/batch_run.h"
#include "core/undo/run_journal.h"
#include "core/undo/run_undo.h"
#include "platform/system.h"
#include "run_fixture.h"
#include "system_under_test.h"

namespace plitvane::test {

// Journals and a trash of a test's own; a run through them, and its undo as the command line
// does it: the journal held from before it is read to the last mark.
class UndoTest : public ::testing::Test {
  protected:
    BatchReport run(RunFixture& fixture) {
        const BatchReport report = fixture.run({.journals = &journals});
        m_id = report.journalId;
        return report;
    }

    UndoPlan plan(FileFunctions& files, const PlanningWatch& watch = {}) {
        Result<Journal> journal = journals.read(m_id);
        EXPECT_TRUE(journal) << journal.error();
        return planUndo(journal.valueOr({}), files, watch);
    }

    UndoReport undo(FileFunctions& files, const std::atomic<bool>* stop = nullptr) {
        const Result<std::unique_ptr<JournalSink>> held = journals.reopen(m_id);
        EXPECT_TRUE(held) << held.error();
        return carryOutUndo(plan(files), files, held ? held->get() : nullptr, stop);
    }

    UndoReport undo() {
        const std::unique_ptr<FileFunctions> files = makeFileLayer();
        return undo(*files);
    }

    RunState state() { return runState(journals.read(m_id).valueOr({})); }

    std::string journalPath() const { return user.journalPath(m_id + ".journal"); }

    // Every line of the journal that begins with `tag` and a tab goes, as if a kill had cut
    // them off before they were written.
    void dropLines(char tag) const {
        std::string text = test::readFile(journalPath());
        std::string kept;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find('\n', at) + 1;
            if (!(text[at] == tag && text[at + 1] == '\t')) {
                kept += text.substr(at, end - at);
            }
            at = end;
        }
        test::writeFile(journalPath(), kept);
    }

    Contents trashedFiles() const { return user.keptElsewhere(); }

    test::SystemUser user;
    std::unique_ptr<JournalStore> m_store = makeJournalStoreIn(user.journalFolder());
    JournalStore& journals = *m_store;

  private:
    std::string m_id;
};

const Contents kNumbered{{"0", "zero"}, {"1 0", "one zero"}, {"2 1 0", "two one zero"}};

}  // namespace plitvane::test
