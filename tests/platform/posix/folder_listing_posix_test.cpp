/*
 * Fills real folders on disk, reads them back with readFolderContents and checks the exact
 * sequence of names that listFolder makes from the reading, a mask string and a locale's
 * collation. ListingFixture supplies one mixed folder, while the tests about ties and legacy bytes
 * fill their own; both go through listed(). The last test leaves folders aside and checks which
 * environment variable names the locale, changing this process's environment as it goes.
 */
#include "core/errors.h"
#include "core/plan/folder_listing.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/system.h"
#include "scratch_folder.h"

namespace plitvane {
namespace {

using Names = std::vector<std::string>;

// The names that a file list shows for the folder at `path`, as the window and the command
// line read it: the system's reading, then the list's rules.
Names listed(const std::string& path, const char* masks, const std::string& locale) {
    Result<FolderContents> contents = readFolderContents(path);
    // A failed reading is recorded here and gives an empty list below, so contents are never taken
    // from an error.
    EXPECT_TRUE(contents) << contents.error();
    const std::unique_ptr<NameCollation> collation = makeNameCollation(locale);
    return contents ? listFolder(std::move(*contents), masks, *collation).names : Names{};
}

// A folder with what a file list must leave out beside what it shows.
struct ListingFixture {
    test::ScratchFolder folder;

    ListingFixture() {
        for (const char* name : {"b.jpg", "A.JPG", "README", "яблоко.png", "Ёлка.jpg", "ёж.jpeg",
                                 "c.gif", "z.mp3", "клип.AVI"}) {
            folder.write(name, name);
        }
        folder.write(".hidden.jpg", "hidden");
        // Its name fits *.jpg, so only its kind can keep it out of the list; the pipe below tests
        // the same.
        folder.makeFolder("folder.jpg");
        folder.makeFolder(".hidden-folder");
        // A link counts as what it leads to: this one is listed, while the link to a folder and
        // the dangling one are not.
        folder.makeLink("link-to-file.jpg", "b.jpg");
        folder.makeLink("link-to-folder.jpg", "folder.jpg");
        folder.makeLink("dangling.jpg", "nowhere");
        mkfifo(folder.pathOf("pipe.jpg").c_str(), 0600);
    }

    Names list(const char* masks) const { return listed(folder.path(), masks, "ru_RU.UTF-8"); }
};

// In the Russian rules Cyrillic comes before Latin.
TEST(ListFolder, AllFilesInAlphabeticalOrderWithoutRegardToCase) {
    ListingFixture fixture;
    EXPECT_EQ(fixture.list("*.*"),
              (Names{"ёж.jpeg", "Ёлка.jpg", "клип.AVI", "яблоко.png", "A.JPG", "b.jpg", "c.gif",
                     "link-to-file.jpg", "README", "z.mp3"}));
}

TEST(ListFolder, RootRulesPutLatinFirst) {
    ListingFixture fixture;
    // The mask takes A.JPG too, as masks set case aside, but not ёж.jpeg.
    EXPECT_EQ(listed(fixture.folder.path(), "*.jpg", "C.UTF-8"),
              (Names{"A.JPG", "b.jpg", "link-to-file.jpg", "Ёлка.jpg"}));
}

TEST(ListFolder, TheFourFiltersOfTheWindow) {
    ListingFixture fixture;
    EXPECT_EQ(fixture.list("*.jpg; *.jpeg; *.png; *.gif; *.tiff; *.psd"),
              (Names{"ёж.jpeg", "Ёлка.jpg", "яблоко.png", "A.JPG", "b.jpg", "c.gif",
                     "link-to-file.jpg"}));
    EXPECT_EQ(fixture.list("*.mp3; *.wma"), (Names{"z.mp3"}));
    EXPECT_EQ(fixture.list("*.avi; *.mpg; *.mpeg; *.wmv; *.flv"), (Names{"клип.AVI"}));
}

TEST(ListFolder, ANameMatchingTwoMasksIsListedOnce) {
    ListingFixture fixture;
    EXPECT_EQ(fixture.list("*.mp3; z.*"), (Names{"z.mp3"}));
}

TEST(ListFolder, NamesEqualButForCaseKeepAFixedOrder) {
    test::ScratchFolder folder;
    for (const char* name : {"b.txt", "B.txt", "a.txt"}) {
        folder.write(name, name);
    }
    // b.txt comes before B.txt although byte order would put B (0x42) before b (0x62): the
    // collation settles the tie before bytes do.
    EXPECT_EQ(listed(folder.path(), "*.*", "C"), (Names{"a.txt", "b.txt", "B.txt"}));
}

TEST(ListFolder, LegacyNamesSortByTheirCyrillicReading) {
    test::ScratchFolder folder;
    const std::string legacyB = "\xC1\xE0\xED\xFF.txt";  // "Баня.txt" in Windows-1251
    for (const std::string& name : {std::string("Ягода.txt"), legacyB, std::string("Арбуз.txt")}) {
        folder.write(name, name);
    }
    // By raw bytes 0xC1 would come before the 0xD0 that starts the other two names. Read as
    // Cyrillic, Б falls between А and Я, and the name still comes back in its own bytes.
    EXPECT_EQ(listed(folder.path(), "*.txt", "ru_RU.UTF-8"),
              (Names{"Арбуз.txt", legacyB, "Ягода.txt"}));
}

TEST(ListFolder, AFolderThatCannotBeReadGivesItsError) {
    EXPECT_EQ(readFolderContents("/nonexistent/folder").error(), systemError(ENOENT));
}

TEST(NameCollation, EnvironmentLocalePrefersLcAllThenLcCollateThenLang) {
    setenv("LANG", "de_DE.UTF-8", 1);
    setenv("LC_COLLATE", "ru_RU.UTF-8", 1);
    // An empty LC_ALL counts as unset, so LC_COLLATE decides.
    setenv("LC_ALL", "", 1);
    EXPECT_EQ(collationLocaleFromEnvironment(), "ru_RU.UTF-8");
    setenv("LC_ALL", "uk_UA.UTF-8", 1);
    EXPECT_EQ(collationLocaleFromEnvironment(), "uk_UA.UTF-8");
    unsetenv("LC_ALL");
    unsetenv("LC_COLLATE");
    EXPECT_EQ(collationLocaleFromEnvironment(), "de_DE.UTF-8");
}

}  // namespace
}  // namespace plitvane
