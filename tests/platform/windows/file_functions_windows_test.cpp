// The Windows file layer on real folders under Wine, and through its fault seam.
#include "platform/windows/file_functions_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "core/folder_files.h"
#include "platform/system.h"
#include "faulty_windows_calls.h"
#include "platform/windows/wtf8.h"
#include "scenario_name.h"
#include "windows_scratch.h"

namespace plitvane {
namespace {

using test::PrintTo;
using Files = std::map<std::string, std::string>;

// Kept files and temporaries carry a process id and a count: compared by their kind only. A
// second name that the way into the Recycle Bin could not remove again is the same file, hidden:
// not counted, nor its kept folder where it holds nothing else.
Files normalized(Files files) {
    // The links go first: a kept folder that holds nothing but such a link must look empty to the
    // next step, or it would stay in the result.
    std::erase_if(files, [](const auto& entry) { return entry.first.ends_with(".plitvane-link"); });
    // Drops a kept folder at the top level when no other entry lies under it. With
    // ".plitvane-kept-1" and ".plitvane-kept-1/old.txt" both present the folder stays; alone, it
    // goes.
    std::erase_if(files, [&files](const auto& entry) {
        return entry.first.starts_with(".plitvane-kept-") &&
               entry.first.find('/') == std::string::npos &&
               std::none_of(files.begin(), files.end(), [&entry](const auto& inner) {
                   return inner.first.starts_with(entry.first + "/");
               });
    });
    Files out;
    for (auto& [name, content] : test::keptByKind(files)) {
        // Kept entries already carry their "<kept>" names here, so what still starts with
        // ".plitvane-" is a temporary. Several temporaries fall together under one key, which is
        // enough to make the map differ from an expected one.
        out[name.starts_with(".plitvane-") ? "<temporary>" : name] = content;
    }
    return out;
}

std::string describe(const Files& files) {
    std::string text;
    for (const auto& [name, content] : files) {
        text += "[" + name + ": " + content + "] ";
    }
    return text;
}

// The two folders of a run: a source and a target, each its own scratch folder.
struct Folders {
    test::WindowsScratch source;
    test::WindowsScratch target;
};

void write(const test::WindowsScratch& folder, const Files& files) {
    for (const auto& [name, content] : files) {
        folder.write(name, content);
    }
}

// The two Across kinds ask for the same transfers as Move and ReplaceMove; what sets them apart is
// the rename that operate() makes fail.
enum class Operation { Move, MoveAcrossVolumes, Copy, ReplaceMove, ReplaceCopy, ReplaceMoveAcross };

bool isReplace(Operation operation) {
    return operation == Operation::ReplaceMove || operation == Operation::ReplaceCopy ||
           operation == Operation::ReplaceMoveAcross;
}

// One row serves both tests below: `source` and `target` are the old state, and the After maps are
// the new one, written in the form that normalized() gives.
struct TransferCase {
    std::string scenario;
    Operation operation;
    Files source;
    Files target;
    std::string listed;
    std::string newName;
    Files sourceAfter;  // where the operation succeeds
    Files targetAfter;
};

// Runs one operation with `calls`; gives its error.
std::error_code operate(WindowsCalls& calls, Folders& folders, const TransferCase& c) {
    // Null when `calls` is not the faulty kind; an Across operation then runs as a plain move, as
    // nothing can stage the second volume.
    test::FaultyWindowsCalls* faulty = dynamic_cast<test::FaultyWindowsCalls*>(&calls);
    const bool across =
        c.operation == Operation::MoveAcrossVolumes || c.operation == Operation::ReplaceMoveAcross;
    if (across && faulty != nullptr) {
        // Under Wine every folder is on one volume: the first rename says otherwise.
        faulty->failCall("moveFile", 1, ERROR_NOT_SAME_DEVICE);
    }
    WindowsFileFunctions files(calls);
    // Folders must be opened before any transfer, and a failure here ends the run before a file is
    // touched.
    if (const FolderOpening opening =
            files.openFolders(folders.source.path(), folders.target.path());
        opening.error) {
        return opening.error;
    }
    std::error_code error;
    switch (c.operation) {
        case Operation::Move:
        case Operation::MoveAcrossVolumes:
            error = files.transfer(Transfer::Move, c.listed, c.newName).error;
            break;
        case Operation::Copy:
            error = files.transfer(Transfer::Copy, c.listed, c.newName).error;
            break;
        case Operation::ReplaceMove:
        case Operation::ReplaceCopy:
        case Operation::ReplaceMoveAcross: {
            // The place for the old file is reserved before the replace, which takes it as an
            // argument. A failed reservation ends the operation with both files where they were.
            const Result<TrashedFile> kept = files.reserveTrash(c.newName);
            if (!kept) {
                return kept.error();
            }
            // ReplaceMoveAcross is a Move here as well: crossing volumes is something the file
            // layer finds out from the failed rename, not something it is told.
            const Transfer how =
                c.operation == Operation::ReplaceCopy ? Transfer::Copy : Transfer::Move;
            error = files.replace(how, c.listed, c.newName, &*kept).error;
            break;
        }
    }
    // A transfer can report success and still leave a move unsettled, so the operation counts as
    // done only after settleMoves. The first unsettled move gives its error to the whole run, and
    // the failure test then expects the old state.
    if (!error) {
        const std::vector<UnsettledMove> unsettled = files.settleMoves({});
        if (!unsettled.empty()) {
            error = unsettled.front().error;
        }
    }
    return error;
}

// Every row runs once without an injected step failure and then once for each call that can fail.
// Files such as other.txt and x.txt take no part and must come through unchanged. A replace
// expects three entries in the target: the new content under the old name, the hidden kept folder,
// and the old content inside it.
const std::vector<TransferCase> kTransfers = {
    {"rename_in_place_cyrillic",
     Operation::Move,
     {{"Фото 1.jpg", "one"}},
     {},
     "Фото 1.jpg",
     "foto-1.jpg",
     {},
     {{"foto-1.jpg", "one"}}},
    {"move_across_volumes_copies_then_removes",
     Operation::MoveAcrossVolumes,
     {{"Ёлка.txt", "tree"}, {"other.txt", "stays"}},
     {},
     "Ёлка.txt",
     "elka.txt",
     {{"other.txt", "stays"}},
     {{"elka.txt", "tree"}}},
    {"copy_keeps_the_source",
     Operation::Copy,
     {{"Щука.txt", "pike"}},
     {{"x.txt", "x"}},
     "Щука.txt",
     "schuka.txt",
     {{"Щука.txt", "pike"}},
     {{"x.txt", "x"}, {"schuka.txt", "pike"}}},
    {"replace_by_move_keeps_the_old_file_hidden",
     Operation::ReplaceMove,
     {{"new.txt", "new"}},
     {{"old.txt", "old"}},
     "new.txt",
     "old.txt",
     {},
     {{"old.txt", "new"}, {"<kept>", "<folder> [hidden]"}, {"<kept>/old.txt", "old"}}},
    {"replace_by_copy_keeps_the_old_file_hidden",
     Operation::ReplaceCopy,
     {{"new.txt", "new"}},
     {{"old.txt", "old"}},
     "new.txt",
     "old.txt",
     {{"new.txt", "new"}},
     {{"old.txt", "new"}, {"<kept>", "<folder> [hidden]"}, {"<kept>/old.txt", "old"}}},
    {"replace_across_volumes",
     Operation::ReplaceMoveAcross,
     {{"new.txt", "new"}},
     {{"old.txt", "old"}},
     "new.txt",
     "old.txt",
     {},
     {{"old.txt", "new"}, {"<kept>", "<folder> [hidden]"}, {"<kept>/old.txt", "old"}}},
};

class WindowsTransfers : public testing::TestWithParam<TransferCase> {};

TEST_P(WindowsTransfers, EveryFileEndsWhereItShouldWithItsContent) {
    const TransferCase& c = GetParam();
    Folders folders;
    write(folders.source, c.source);
    write(folders.target, c.target);
    test::FaultyWindowsCalls calls;
    ASSERT_FALSE(operate(calls, folders, c));
    EXPECT_EQ(normalized(folders.source.contents()), c.sourceAfter);
    EXPECT_EQ(normalized(folders.target.contents()), c.targetAfter);
}

// Whatever call fails, each file is in its old state or its new one, and no temporary stays.
TEST_P(WindowsTransfers, AFailureAtAnyCallLeavesTheOldStateOrTheNew) {
    const TransferCase& c = GetParam();
    int failures = 0;
    // Step n makes the n-th system call fail, on fresh folders so that no run sees the leftovers
    // of another. The loop normally ends at the break, once a step lies beyond the last call; 400
    // is a bound on the search.
    for (int step = 1; step < 400; ++step) {
        Folders folders;
        write(folders.source, c.source);
        write(folders.target, c.target);
        test::FaultyWindowsCalls calls;
        calls.failStep(step, ERROR_ACCESS_DENIED);
        const std::error_code error = operate(calls, folders, c);
        // No failed kind means that the operation ended before reaching this step, so it ran
        // undisturbed and must succeed.
        if (calls.failedKind().empty()) {
            EXPECT_FALSE(error);
            break;  // every call of the operation has failed once
        }
        ++failures;
        const Files source = normalized(folders.source.contents());
        const Files target = normalized(folders.target.contents());
        // The starting maps pass through normalized() as well, so both sides are compared in the
        // same form.
        const bool old = source == normalized(c.source) && target == normalized(c.target);
        const bool now = source == c.sourceAfter && target == c.targetAfter;
        // A replace whose file at the new name could not be put back after a failure leaves
        // it kept, and says so: nothing lost.
        Files keptOnly = normalized(c.target);
        // Builds the third permitted state from the old one. A target of {old.txt: old} becomes
        // {<kept>: <folder> [hidden], <kept>/old.txt: old}; the content has to be copied to its
        // kept name before the entry at the new name is erased.
        if (isReplace(c.operation) && keptOnly.contains(c.newName)) {
            keptOnly["<kept>"] = "<folder> [hidden]";
            keptOnly["<kept>/" + c.newName] = keptOnly[c.newName];
            keptOnly.erase(c.newName);
        }
        // This state passes only together with a reported error and an untouched source: the old
        // file is out of its place, and the caller must hear of it.
        const bool kept =
            isReplace(c.operation) && error && source == normalized(c.source) && target == keptOnly;
        EXPECT_TRUE(old || now || kept)
            << "call " << step << " (" << calls.failedKind() << ") failed: " << error.message()
            << "; source " << describe(source) << "target " << describe(target);
        // The error has to agree with the disk. A failed call that the file layer gets round must
        // end in the new state with no error, and an error must mean that the new state was not
        // reached.
        EXPECT_EQ(old || kept, static_cast<bool>(error))
            << "call " << step << " (" << calls.failedKind() << ") failed";
    }
    // Guards against a run in which no failures are injected: the loop would break at step 1 and
    // the checks above would never be made.
    EXPECT_GT(failures, 3);
}

INSTANTIATE_TEST_SUITE_P(Operations, WindowsTransfers, testing::ValuesIn(kTransfers),
                         test::ScenarioName());

TEST(WindowsTransfer, NeverReplacesWithoutBeingAsked) {
    for (const Transfer how : {Transfer::Move, Transfer::Copy}) {
        Folders folders;
        folders.source.write("a.txt", "a");
        // The name in the way differs from the requested b.txt in case alone, and Windows treats
        // the two as one name. The transfer must refuse it, and B.TXT must keep both its spelling
        // and its content.
        folders.target.write("B.TXT", "b");
        WindowsFileFunctions files;
        ASSERT_FALSE(files.openFolders(folders.source.path(), folders.target.path()).error);
        EXPECT_EQ(files.transfer(how, "a.txt", "b.txt").error, std::errc::file_exists);
        EXPECT_EQ(folders.source.contents(), (Files{{"a.txt", "a"}}));
        EXPECT_EQ(folders.target.contents(), (Files{{"B.TXT", "b"}}));
    }
}

TEST(WindowsTransfer, ASourceOpenForWritingIsReportedNotHalfCopied) {
    Folders folders;
    folders.source.write("busy.txt", "being written");
    // This handle shares reading and writing, so it does not itself shut out a reader. The copy
    // must still report the file as busy, since its content may change while it is being read.
    HANDLE writer =
        CreateFileW(wideFromWtf8(folders.source.pathOf("busy.txt")).c_str(), GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    WindowsFileFunctions files;
    ASSERT_FALSE(files.openFolders(folders.source.path(), folders.target.path()).error);
    EXPECT_EQ(files.transfer(Transfer::Copy, "busy.txt", "copy.txt").error,
              std::errc::device_or_resource_busy);
    // Closed before the scratch folders go: the handle does not share deletion, so Windows would
    // refuse to delete the file while it is open.
    CloseHandle(writer);
    EXPECT_TRUE(folders.target.contents().empty());
}

TEST(WindowsTransfer, AKeptFileComesBackUnderItsOldName) {
    Folders folders;
    folders.source.write("new.txt", "new");
    folders.target.write("old.txt", "old");
    WindowsFileFunctions files;
    ASSERT_FALSE(files.openFolders(folders.source.path(), folders.target.path()).error);
    const Result<TrashedFile> kept = files.reserveTrash("old.txt");
    ASSERT_TRUE(kept);
    ASSERT_FALSE(files.replace(Transfer::Move, "new.txt", "old.txt", &*kept).error);
    // Undone: the new file goes back, and the kept one takes its name again.
    ASSERT_FALSE(files.openFolders(folders.target.path(), folders.source.path()).error);
    ASSERT_FALSE(files.transfer(Transfer::Move, "old.txt", "new.txt").error);
    EXPECT_FALSE(files.restoreFromTrash(*kept, "old.txt"));
    // Compared without normalized(), so this also shows that the kept folder is gone and not
    // merely empty.
    EXPECT_EQ(folders.target.contents(), (Files{{"old.txt", "old"}}));
    EXPECT_EQ(folders.source.contents(), (Files{{"new.txt", "new"}}));
}

// A kept folder that a replace cut short left empty goes when its place is dropped; one that
// holds its file stays.
TEST(WindowsTransfer, ADroppedPlaceTakesItsEmptyKeptFolderOnly) {
    for (const bool holdsTheFile : {false, true}) {
        test::WindowsScratch target;
        target.write("old.txt", "old");
        WindowsFileFunctions files;
        ASSERT_FALSE(files.openFolders(target.path(), target.path()).error);
        const Result<TrashedFile> kept = files.reserveTrash("old.txt");
        ASSERT_TRUE(kept);
        // The reserved path names the file inside its kept folder; cutting at the last backslash
        // gives the folder.
        const std::string folder = kept->file.substr(0, kept->file.rfind('\\'));
        // CreateDirectoryW fails on a folder that exists, so this also shows that the reservation
        // has not created it. The test makes it by hand to stand for a replace that stopped
        // halfway.
        ASSERT_NE(CreateDirectoryW(wideFromWtf8(folder).c_str(), nullptr), FALSE);
        SetFileAttributesW(wideFromWtf8(folder).c_str(), FILE_ATTRIBUTE_HIDDEN);  // as kept
        if (holdsTheFile) {
            ASSERT_NE(MoveFileW(wideFromWtf8(target.pathOf("old.txt")).c_str(),
                                wideFromWtf8(kept->file).c_str()),
                      FALSE);
        }
        files.dropTrashReservation(*kept);
        const Files expected =
            holdsTheFile ? Files{{"<kept>", "<folder> [hidden]"}, {"<kept>/old.txt", "old"}}
                         : Files{{"old.txt", "old"}};
        // keptByKind is used directly because normalized() would drop an empty kept folder and
        // hide the very thing tested here.
        EXPECT_EQ(test::keptByKind(target.contents()), expected) << holdsTheFile;
    }
}

// Wine makes a rename that changes letter case only a no-op, so the call is checked here: the
// listed file stands at its new name already (the same file), and is renamed to it all the same.
TEST(WindowsTransfer, ACaseOnlyRenameAsksTheSystemForTheNewCase) {
    test::WindowsScratch folder;
    folder.write("FOTO.JPG", "photo");
    test::FaultyWindowsCalls calls;
    WindowsFileFunctions files(calls);
    ASSERT_FALSE(files.openFolders(folder.path(), folder.path()).error);
    EXPECT_EQ(files.examineTarget("FOTO.JPG", "foto.jpg").kind, TargetKind::ListedFile);
    EXPECT_FALSE(files.transfer(Transfer::Move, "FOTO.JPG", "foto.jpg").error);
    // Exactly one rename, straight from the old case to the new, with no step through a temporary
    // name.
    ASSERT_EQ(calls.moves().size(), 1u);
    EXPECT_TRUE(calls.moves()[0].first.ends_with(L"\\FOTO.JPG"));
    EXPECT_TRUE(calls.moves()[0].second.ends_with(L"\\foto.jpg"));
    // The count alone is checked, as the name on disk may keep its old case under Wine.
    EXPECT_EQ(folder.contents().size(), 1u);
}

// Paths beyond 260 units and names of 250 go to the system in the \\?\ form.
TEST(WindowsTransfer, LongPathsAndLongNamesWork) {
    test::WindowsScratch scratch;
    std::string folder = scratch.path();
    // Each level adds a backslash and 60 equal letters, 61 units in all: from a scratch path of 40
    // units, six levels reach 406. The letter changes with the depth.
    for (int depth = 0; folder.size() < 400; ++depth) {
        folder += "\\" + std::string(60, static_cast<char>('a' + depth));
        ASSERT_NE(CreateDirectoryW((L"\\\\?\\" + wideFromWtf8(folder)).c_str(), nullptr), FALSE);
    }
    // 246 letters and the four units of ".txt" make 250.
    const std::string longName = std::string(246, 'x') + ".txt";
    HANDLE file = CreateFileW((L"\\\\?\\" + wideFromWtf8(folder + "\\short.txt")).c_str(),
                              GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The handle was opened with no sharing, so the copy below could not read the file until it is
    // closed.
    CloseHandle(file);
    WindowsFileFunctions files;
    ASSERT_FALSE(files.openFolders(folder, folder).error);
    // The copy comes first because the move then takes short.txt away; two files are left, one
    // from each transfer.
    EXPECT_FALSE(files.transfer(Transfer::Copy, "short.txt", longName).error);
    EXPECT_FALSE(files.transfer(Transfer::Move, "short.txt", "moved.txt").error);
    const Result<FolderContents> read = readFolderContents(folder);
    ASSERT_TRUE(read) << read.error().message();
    std::vector<std::string> names = read->files;
    // Sorted here so that the check does not depend on the order in which the system lists a
    // folder.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"moved.txt", longName}));
    // The scratch folder's own removal does not reach this deep.
    for (const std::string& name : names) {
        DeleteFileW((L"\\\\?\\" + wideFromWtf8(folder + "\\" + name)).c_str());
    }
    // RemoveDirectoryW takes only an empty folder, so the files went first and the folders go from
    // the innermost outwards. Each round cuts one level off the path whether or not the removal
    // worked, so the loop ends at the scratch folder.
    while (folder.size() > scratch.path().size()) {
        RemoveDirectoryW((L"\\\\?\\" + wideFromWtf8(folder)).c_str());
        folder.resize(folder.rfind('\\'));
    }
}

// The listed file is Фото.JPG in every row; a row varies only the name asked for and what should
// be found there.
struct TargetCase {
    std::string scenario;
    std::string newName;
    TargetKind expected;
};

class WindowsExamineTarget : public testing::TestWithParam<TargetCase> {};

TEST_P(WindowsExamineTarget, TellsWhatStandsAtTheNewName) {
    test::WindowsScratch folder;
    folder.write("Фото.JPG", "photo");
    folder.write("другой.txt", "other");
    folder.makeFolder("папка");
    WindowsFileFunctions files;
    ASSERT_FALSE(files.openFolders(folder.path(), folder.path()).error);
    EXPECT_EQ(files.examineTarget("Фото.JPG", GetParam().newName).kind, GetParam().expected);
}

// Three of the four rows differ from the name on disk in the case of Cyrillic letters, so a
// comparison that folds ASCII alone would report them as Absent. The listed file in another case
// must be told from another file, since renaming to it is allowed.
INSTANTIATE_TEST_SUITE_P(
    Names, WindowsExamineTarget,
    testing::Values(TargetCase{"free", "foto.jpg", TargetKind::Absent},
                    TargetCase{"the_listed_file_in_other_case", "фото.jpg", TargetKind::ListedFile},
                    TargetCase{"another_file_in_other_case", "ДРУГОЙ.TXT", TargetKind::File},
                    TargetCase{"a_folder", "Папка", TargetKind::Folder}),
    test::ScenarioName());

TEST(WindowsNames, ANameWithAnUnpairedSurrogateIsListedAndRenamed) {
    test::WindowsScratch folder;
    // The escape ends at "n", which is no hex digit, so the name holds the single unit 0xD800: a
    // high surrogate with no low one after it. UTF-8 proper has no form for it, while WTF-8 writes
    // it as ED A0 80.
    const std::wstring odd = L"odd\xD800name.txt";
    const std::wstring path = wideFromWtf8(folder.path()) + L"\\" + odd;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        GTEST_SKIP() << "this file system (Wine maps names to UTF-8 on Linux) takes no unpaired "
                        "surrogate in a name";
    }
    // Opened without sharing, the file could not be renamed while this handle is held.
    CloseHandle(file);
    const Result<FolderContents> read = readFolderContents(folder.path());
    ASSERT_TRUE(read);
    ASSERT_EQ(read->files.size(), 1u);
    EXPECT_EQ(read->files[0], wtf8FromWide(odd));
    WindowsFileFunctions files;
    ASSERT_FALSE(files.openFolders(folder.path(), folder.path()).error);
    // The name goes back exactly as the listing gave it, so this passes only if the conversion to
    // WTF-8 and back loses nothing.
    EXPECT_FALSE(files.transfer(Transfer::Move, read->files[0], "plain.txt").error);
    EXPECT_EQ(folder.contents(), (Files{{"plain.txt", ""}}));
}

}  // namespace
}  // namespace plitvane
