#include "platform/windows/journal_store_windows.h"

#include <gtest/gtest.h>

#include "platform/windows/wtf8.h"
#include "windows_scratch.h"

namespace plitvane {
namespace {

JournalHeader headerFor(const std::string& folder) {
    JournalHeader header;
    header.method = "rename";
    header.folder = folder;
    header.target = folder;
    return header;
}

TEST(WindowsJournalStore, AJournalIsListedReadAndHeldWhileItsRunGoes) {
    test::WindowsScratch place;
    WindowsJournalStore store(place.pathOf("Plitvane\\runs"));
    JournalHeader header = headerFor("C:\\Фото");
    Result<std::unique_ptr<JournalSink>> sink = store.create(header);
    ASSERT_TRUE(sink) << sink.error().message();
    EXPECT_TRUE(header.start.size() == 25 && (header.start[19] == '+' || header.start[19] == '-'))
        << header.start;
    const Result<std::vector<std::string>> ids = store.ids();
    ASSERT_TRUE(ids);
    EXPECT_EQ(*ids, std::vector<std::string>{header.id});
    EXPECT_TRUE(store.inUse(header.id));
    EXPECT_EQ(store.reopen(header.id).error(), std::errc::device_or_resource_busy);
    const Result<Journal> read = store.read(header.id);  // reading is never blocked by the lock
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->header.folder, "C:\\Фото");
    sink->reset();
    EXPECT_FALSE(store.inUse(header.id));
    EXPECT_TRUE(store.reopen(header.id));
}

TEST(WindowsJournalStore, AnEmptyJournalIsNoRunAndGoes) {
    test::WindowsScratch place;
    place.makeFolder("runs");
    const std::string folder = place.pathOf("runs");
    WindowsJournalStore store(folder);
    JournalHeader header = headerFor("C:\\x");
    ASSERT_TRUE(store.create(header));
    // A run killed before its header reached the disk.
    const std::string empty = "20200101-000000-000.journal";
    {
        HANDLE file = CreateFileW(wideFromWtf8(folder + "\\" + empty).c_str(), GENERIC_WRITE, 0,
                                  nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        CloseHandle(file);
    }
    const Result<std::vector<std::string>> ids = store.ids();
    ASSERT_TRUE(ids);
    EXPECT_EQ(*ids, std::vector<std::string>{header.id});
    EXPECT_FALSE(test::contentsOf(folder).contains(empty));
}

}  // namespace
}  // namespace plitvane
