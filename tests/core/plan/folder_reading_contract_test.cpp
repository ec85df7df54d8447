// Reading a folder as every system must: its files and sub-folders apart, each by the bytes of
// its name, every other entry kept for the plan, and a folder that cannot be read told; then
// the list over that reading, in the list's order, filtered by masks.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/plan/folder_listing.h"
#include "platform/system.h"
#include "system_under_test.h"

namespace plitvane {
namespace {

using Names = std::vector<std::string>;

Names sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FolderReadingContract, FilesAndFoldersComeApartWithTheirNamesBytes) {
    test::SystemScratch folder;
    for (const char* name : {"Фото 2.jpg", "Фото 10.jpg", "ёж.txt", "readme"}) {
        folder.write(name, name);
    }
    folder.makeFolder("Альбом");
    const Result<FolderContents> read = readFolderContents(folder.path());
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(sorted(read->files), (Names{"readme", "Фото 10.jpg", "Фото 2.jpg", "ёж.txt"}));
    EXPECT_EQ(read->subfolders, Names{"Альбом"});
}

TEST(FolderReadingContract, TheListShowsTheMaskedFilesInOrderAndKeepsTheRest) {
    test::SystemScratch folder;
    for (const char* name : {"Фото 10.jpg", "фото 2.JPG", "notes.txt"}) {
        folder.write(name, name);
    }
    folder.makeFolder("Альбом.jpg");
    Result<FolderContents> read = readFolderContents(folder.path());
    ASSERT_TRUE(read) << read.error().message();
    const std::unique_ptr<NameCollation> collation = makeNameCollation("ru_RU");
    FolderListing listing = listFolder(std::move(*read), "*.jpg", *collation);
    EXPECT_EQ(listing.names, (Names{"фото 2.JPG", "Фото 10.jpg"}));
    // What the plan must know besides: the folder that a new name could meet, the file that no
    // mask takes.
    std::string key;
    const NameComparison& comparison = listing.others.traits().comparison;
    EXPECT_EQ(listing.others.find(comparison.key("Альбом.jpg", key)), EntryKind::Folder);
    EXPECT_EQ(listing.others.find(comparison.key("notes.txt", key)), EntryKind::File);
    EXPECT_EQ(listing.others.find(comparison.key("Фото 10.jpg", key)), std::nullopt);
}

TEST(FolderReadingContract, AFolderThatIsNotThereIsTold) {
    test::SystemScratch folder;
    const Result<FolderContents> read = readFolderContents(folder.pathOf("нет такой"));
    EXPECT_EQ(read.error(), std::errc::no_such_file_or_directory);
}

}  // namespace
}  // namespace plitvane
