// The window on Windows, under Wine with Qt's offscreen platform: the preview against the plan,
// a run through the window's port to the engine, the drive selector, and undo.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

#include <set>

#include "core/run/batch_texts.h"
#include "platform/system.h"
#include "platform/volumes.h"
#include "platform/windows/file_functions_windows.h"
#include "platform/windows/wtf8.h"
#include "ui/directory_list_box.h"
#include "ui/file_list_box.h"
#include "ui/folder_error_text.h"
#include "ui/history_window.h"
#include "ui/volume_list.h"
#include "window_test_support.h"
#include "windows_scratch.h"

using namespace plitvane;
using Contents = std::map<std::string, std::string>;

namespace {

// Windows calls whose renames take a while, so that a run can be stopped halfway.
class SlowMovingCalls : public WindowsCalls {
  public:
    BOOL moveFile(const wchar_t* from, const wchar_t* to, DWORD flags) override {
        Sleep(30);
        return WindowsCalls::moveFile(from, to, flags);
    }
};

}  // namespace

class WindowWindowsTest : public QObject {
    Q_OBJECT

  private:
    test::FakeUrlOpener m_opener;

    std::unique_ptr<ui::MainWindow> openWindow(const test::WindowsScratch& folder,
                                               JournalStore* journals = nullptr) {
        auto window = std::make_unique<ui::MainWindow>(m_opener, folder.path(),
                                                       ui::MainWindow::FileLayer{}, journals);
        window->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(window.get())); }();
        window->activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(window.get())); }();
        return window;
    }

    static void chooseTranslitRename(ui::MainWindow& window) {
        window.control<QRadioButton>("RenamingRadioButton")->setChecked(true);
        window.control<QCheckBox>("TranslitCheckBox")->setChecked(true);
    }

  private slots:
    // Every row of the preview shows what the plan of the listed files says, with the
    // Windows file layer's own collisions (names that differ only in case are one name).
    void thePreviewShowsThePlan() {
        test::WindowsScratch folder;
        for (const char* name : {"Ёлка.txt", "ЁЛКА.TXT", "Щука.txt", "a b.txt", "readme"}) {
            folder.write(name, name);
        }
        folder.write("elka.txt", "older");
        const auto window = openWindow(folder);
        auto* files = window->control<ui::FileListBox>("FileListBox");
        QVERIFY(files->namesModel().plan() == nullptr);
        chooseTranslitRename(*window);
        QTRY_VERIFY(files->namesModel().plan() != nullptr);

        WindowsFileFunctions layer;
        const RunPlan plan = test::checkPreviewShowsThePlan(layer, folder.path(), *files);
        if (QTest::currentTestFailed()) {
            return;
        }
        std::set<PlanState> states;
        for (const auto& file : plan.files) {
            states.insert(file.state);
        }
        // The rows are worth comparing only where they differ: a rename, a question, a clash.
        QVERIFY(states.count(PlanState::Ok) == 1);
        QVERIFY(states.size() >= 3);
    }

    // The start button runs the batch on the engine's thread through the window's port: the
    // real dialogs are answered, the files keep their contents under the new names, the list
    // is read again.
    void aRunThroughTheWindowRenamesTheFiles() {
        test::WindowsScratch folder;
        folder.write("Красивая картинка.jpg", "picture");
        folder.write("Семья.jpg", "family");
        folder.makeFolder("Фото");
        const auto window = openWindow(folder);
        chooseTranslitRename(*window);
        test::DialogAnswerer answerer({"OK", "OK"});
        QTest::mouseClick(window->control("StartButton"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(answerer.texts.size(), 2u, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!window->runGoing(), 20000);
        QVERIFY2(
            answerer.texts[0].startsWith("\n\n\nНачинаем? :)\n\n\nПереименовать 2 файла в «") &&
                answerer.texts[0].endsWith("»\n"),
            qPrintable(answerer.texts[0]));
        QVERIFY2(answerer.texts[1].contains("Готово: 2, пропущено: 0, ошибок: 0."),
                 qPrintable(answerer.texts[1]));
        QCOMPARE(folder.contents(), (Contents{{"krasivaya-kartinka.jpg", "picture"},
                                              {"semya.jpg", "family"},
                                              {"Фото", "<folder>"}}));
        QCOMPARE(window->control<ui::FileListBox>("FileListBox")->names(),
                 (std::vector<std::string>{"krasivaya-kartinka.jpg", "semya.jpg"}));
    }

    // A start finds the shown folder swapped since it was read (renamed away, another put under
    // its name): the Windows folder's identity tells it, nothing is asked or done, and the
    // views are read again.
    void aStartIntoAFolderSwappedSinceItWasReadDoesNothing() {
        test::WindowsScratch root;
        root.makeFolder("Альбом");
        root.write("Альбом\\Фото.jpg", "photo");
        const std::string album = root.pathOf("Альбом");
        ui::MainWindow window(m_opener, album);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        std::vector<std::string> told;
        window.setDialogShower([&told](const std::string& text, DialogKind, DialogButtons) {
            told.push_back(text);
            return DialogAnswer::OK;
        });
        chooseTranslitRename(window);
        QVERIFY(MoveFileW(wideFromWtf8(album).c_str(),
                          wideFromWtf8(root.pathOf("Старый альбом")).c_str()));
        root.makeFolder("Альбом");
        root.write("Альбом\\Другое.jpg", "other");
        window.onStartClicked();  // before the watch has told of it
        QVERIFY(!window.runGoing());
        QCOMPARE(told.size(), 1u);
        QCOMPARE(told[0], ui::folderSwappedText(album));
        QCOMPARE(window.control<ui::FileListBox>("FileListBox")->names(),
                 std::vector<std::string>{"Другое.jpg"});
        QCOMPARE(root.contents(), (Contents{{"Альбом", "<folder>"},
                                            {"Альбом/Другое.jpg", "other"},
                                            {"Старый альбом", "<folder>"},
                                            {"Старый альбом/Фото.jpg", "photo"}}));
    }

    // The drive selector holds this machine's drives as the system lists them, shows the
    // drive of the open folder, and picking a drive opens its root in the tree.
    void theDriveSelectorListsTheDrivesAndOpensOne() {
        test::WindowsScratch folder;
        const auto window = openWindow(folder);
        auto* drives = window->control<QComboBox>("DriveComboBox");
        const std::vector<Volume> volumes = mountedVolumes();
        QVERIFY(volumes.size() >= 2);  // Wine gives C: and Z:
        QStringList expected;
        for (const Volume& volume : volumes) {
            QVERIFY2(volume.mountPath.size() == 3 && volume.mountPath.substr(1) == ":\\",
                     volume.mountPath.c_str());
            expected << QString::fromStdString(ui::volumeText(volume));
        }
        QStringList shown;
        for (int i = 0; i < drives->count(); ++i) {
            shown << drives->itemText(i);
        }
        QCOMPARE(shown, expected);
        const Volume* own = ui::volumeOf(volumes, folder.path());
        QVERIFY(own != nullptr);
        QCOMPARE(drives->currentText(), QString::fromStdString(ui::volumeText(*own)));

        const int other = drives->currentIndex() == 0 ? 1 : 0;
        drives->setCurrentIndex(other);
        emit drives->activated(other);
        auto* tree = window->control<ui::DirectoryListBox>("DirectoryListBox");
        QTRY_COMPARE(tree->currentFolder(), volumes[static_cast<std::size_t>(other)].mountPath);
        QCOMPARE(tree->pathAt(0), volumes[static_cast<std::size_t>(other)].mountPath);
    }

    // Esc during a run asks whether to stop, while the run waits on its thread; yes: the file
    // under way finishes, every other file is left as it was, and the last message says so.
    void escStopsARunAfterItsCurrentFile() {
        test::WindowsScratch folder;
        for (int i = 10; i < 40; ++i) {
            folder.write("Файл " + std::to_string(i) + ".txt", std::to_string(i));
        }
        SlowMovingCalls calls;
        ui::MainWindow window(m_opener, folder.path(),
                              [&calls] { return std::make_unique<WindowsFileFunctions>(calls); });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        chooseTranslitRename(window);
        auto* start = window.control<QPushButton>("StartButton");
        test::DialogAnswerer answerer({"OK", "&Yes", "OK"});
        QTest::mouseClick(start, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(start->text().contains(" из 30"), 10000);
        QTest::keyClick(&window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!window.runGoing(), 20000);
        QCOMPARE(answerer.texts.size(), 3u);
        QCOMPARE(answerer.texts[1], QString("Остановить обработку после текущего файла?"));
        QVERIFY2(answerer.texts[2].contains("Обработка остановлена."),
                 qPrintable(answerer.texts[2]));
        test::checkStoppedHalfway(folder.contents(), 30);
    }

    // Ctrl+Z after a run brings every file back under its old name, from the journal that
    // the run kept in the Windows journal store; Ctrl+H then lists the run, undone, in its
    // folder.
    void ctrlZUndoesTheRunAndTheHistoryTellsIt() {
        test::WindowsScratch journalsFolder;
        const std::unique_ptr<JournalStore> store = makeJournalStoreIn(journalsFolder.path());
        JournalStore& journals = *store;
        test::WindowsScratch folder;
        folder.write("Ёлка.txt", "tree");
        folder.write("Семья.jpg", "family");
        const Contents before = folder.contents();
        const auto window = openWindow(folder, &journals);
        chooseTranslitRename(*window);
        test::DialogAnswerer answerer({"OK", "OK", "&Yes", "OK"});
        QTest::mouseClick(window->control("StartButton"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(answerer.texts.size(), 2u, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!window->runGoing(), 20000);
        QCOMPARE(folder.contents(), (Contents{{"elka.txt", "tree"}, {"semya.jpg", "family"}}));

        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(answerer.texts.size(), 4u, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!window->runGoing(), 20000);
        QVERIFY2(answerer.texts[2].startsWith("Отменить переименование 2 файлов в "),
                 qPrintable(answerer.texts[2]));
        QVERIFY2(answerer.texts[3].contains("Отменено: 2, не удалось: 0."),
                 qPrintable(answerer.texts[3]));
        QCOMPARE(folder.contents(), before);

        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_H, Qt::ControlModifier);
        ui::HistoryWindow* history = window->historyWindow();
        QVERIFY(history != nullptr);
        QTRY_COMPARE(history->runList()->topLevelItemCount(), 1);
        const QTreeWidgetItem* run = history->runList()->topLevelItem(0);
        QCOMPARE(run->text(4), QString::fromStdString(folder.path()));
        QCOMPARE(run->text(3), QString("отменена"));
        QVERIFY(!history->undoButton()->isEnabled());
    }
};

QTEST_MAIN(WindowWindowsTest)
#include "window_windows_test.moc"
