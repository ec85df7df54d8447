#include "platform/folder_changes.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/system.h"
#include "scenario_name.h"
#include "scratch_folder.h"

namespace plitvane {
namespace {

using Paths = std::vector<std::string>;

// A folder "Альбом" with a file in it, watched alone or beside the scratch folder above it.
struct WatchedAlbum {
    test::ScratchFolder root;
    std::string album = root.pathOf("Альбом");
    std::unique_ptr<FolderChanges> changes = makeFolderChanges();

    WatchedAlbum() {
        root.makeFolder("Альбом");
        test::writeFile(album + "/Фото.jpg", "photo");
    }

    // Whether anything waits to be taken within `waitMs`.
    bool readyWithin(int waitMs) const {
        pollfd ready{.fd = static_cast<int>(changes->waitHandle()), .events = POLLIN, .revents = 0};
        return poll(&ready, 1, waitMs) > 0;
    }

    // What the watch tells within `waitMs` (then at once for the rest).
    Paths changedWithin(int waitMs) const {
        if (!readyWithin(waitMs)) {
            return {};
        }
        usleep(20000);  // the events of one change come together
        return changes->takeChanged();
    }
};

struct ChangeCase {
    std::string scenario;
    FolderChange watched;
    std::function<void(const std::string& album)> change;
    bool told;
};

class FolderChangesTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(FolderChangesTest, TellsOfTheChangesAskedFor) {
    const ChangeCase& c = GetParam();
    WatchedAlbum fixture;
    ASSERT_NE(fixture.changes, nullptr);
    fixture.changes->watch({{fixture.album, c.watched}});
    c.change(fixture.album);
    const Paths expected = c.told ? Paths{fixture.album} : Paths{};
    EXPECT_EQ(fixture.changedWithin(c.told ? 3000 : 200), expected) << c.scenario;
}

void touch(const std::string& path) {
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), nullptr, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FolderChangesTest,
    ::testing::Values(
        ChangeCase{"a_file_made", FolderChange::Names,
                   [](const std::string& album) { test::writeFile(album + "/Новое.jpg", "new"); },
                   true},
        ChangeCase{"a_file_removed", FolderChange::Names,
                   [](const std::string& album) { unlink((album + "/Фото.jpg").c_str()); }, true},
        ChangeCase{"a_file_renamed", FolderChange::Names,
                   [](const std::string& album) {
                       std::rename((album + "/Фото.jpg").c_str(), (album + "/foto.jpg").c_str());
                   },
                   true},
        ChangeCase{"a_file_moved_out", FolderChange::Names,
                   [](const std::string& album) {
                       std::rename((album + "/Фото.jpg").c_str(), (album + "/../Фото.jpg").c_str());
                   },
                   true},
        ChangeCase{
            "the_folder_renamed", FolderChange::Names,
            [](const std::string& album) { std::rename(album.c_str(), (album + " 2026").c_str()); },
            true},
        ChangeCase{"the_folder_removed", FolderChange::Names,
                   [](const std::string& album) {
                       unlink((album + "/Фото.jpg").c_str());
                       rmdir(album.c_str());
                   },
                   true},
        ChangeCase{"a_file_touched_while_names_are_watched", FolderChange::Names,
                   [](const std::string& album) { touch(album + "/Фото.jpg"); }, false},
        ChangeCase{"a_file_rewritten_while_names_are_watched", FolderChange::Names,
                   [](const std::string& album) { test::writeFile(album + "/Фото.jpg", "other"); },
                   false},
        ChangeCase{"a_file_touched_while_files_are_watched", FolderChange::NamesAndFiles,
                   [](const std::string& album) { touch(album + "/Фото.jpg"); }, true},
        ChangeCase{"a_file_rewritten_while_files_are_watched", FolderChange::NamesAndFiles,
                   [](const std::string& album) { test::writeFile(album + "/Фото.jpg", "other"); },
                   true}),
    test::ScenarioName());

// A folder no longer asked for is let go; one that cannot be watched is left out, and the rest
// are watched.
TEST(FolderChanges, WatchesOnlyTheFoldersAskedForLast) {
    WatchedAlbum fixture;
    fixture.changes->watch({{fixture.album, FolderChange::Names}});
    fixture.changes->watch({{fixture.root.pathOf("нет такой"), FolderChange::Names},
                            {fixture.root.path(), FolderChange::Names}});
    fixture.changes->takeChanged();  // the system's word that it let the folder go
    test::writeFile(fixture.album + "/Новое.jpg", "new");
    EXPECT_FALSE(fixture.readyWithin(200));
    fixture.root.write("Рядом.txt", "beside");
    EXPECT_EQ(fixture.changedWithin(3000), Paths{fixture.root.path()});
}

// Two paths to one folder share the system's watch: it tells what either asked for, of both.
TEST(FolderChanges, TwoPathsToOneFolderWatchForWhatEitherAsks) {
    WatchedAlbum fixture;
    fixture.root.makeLink("Ссылка", "Альбом");
    const std::string link = fixture.root.pathOf("Ссылка");
    fixture.changes->watch(
        {{fixture.album, FolderChange::NamesAndFiles}, {link, FolderChange::Names}});
    touch(fixture.album + "/Фото.jpg");
    EXPECT_EQ(fixture.changedWithin(3000), (Paths{fixture.album, link}));
}

}  // namespace
}  // namespace plitvane
