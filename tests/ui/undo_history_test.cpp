#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

#include <thread>

#include "core/run/batch_run.h"
#include "core/undo/undo_texts.h"
#include "fake_window_port.h"
#include "platform/posix/file_functions_posix.h"
#include "platform/posix/journal_folder_posix.h"
#include "platform/system.h"
#include "scratch_folder.h"
#include "scratch_user_folders.h"
#include "slow_calls.h"
#include "ui/file_list_box.h"
#include "ui/history_window.h"
#include "window_test_support.h"

using namespace plitvane;
using Contents = std::map<std::string, std::string>;

namespace {

// "15:32": when the run `id` started, as the undo question tells it.
QString startClock(JournalStore& journals, const std::string& id) {
    return QString::fromStdString(journals.read(id).valueOr({}).header.start.substr(11, 5));
}

// A run made outside the window (as plitvane-cli makes one) over `folder`: translit, renamed.
std::string renameOutside(const std::string& folder, JournalStore& journals) {
    test::FakeWindowPort port;
    port.sourceDir = folder;
    for (const auto& [name, content] : test::contentsOf(folder)) {
        port.names.push_back(name);
    }
    PosixFileFunctions files;
    return BatchRun(port, files, {.journals = &journals}).journalId;
}

std::string renameOutside(test::ScratchFolder& folder, JournalStore& journals) {
    return renameOutside(folder.path(), journals);
}

}  // namespace

class UndoHistoryTest : public QObject {
    Q_OBJECT

  private:
    test::FakeUrlOpener m_opener;
    std::unique_ptr<test::ScratchUserFolders> m_user;
    std::unique_ptr<JournalStore> m_journals;

    std::unique_ptr<ui::MainWindow> openWindow(test::ScratchFolder& folder,
                                               ui::MainWindow::FileLayer layer = {}) {
        auto window =
            std::make_unique<ui::MainWindow>(m_opener, folder.path(), layer, m_journals.get());
        window->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(window.get())); }();
        window->activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(window.get())); }();
        return window;
    }

    // A shortcut pressed on the window, made active again after the dialogs of a run.
    static void pressOn(ui::MainWindow& window, Qt::Key key) {
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, key, key == Qt::Key_Escape ? Qt::NoModifier : Qt::ControlModifier);
    }

    static void startTranslitRename(ui::MainWindow& window) {
        window.control<QRadioButton>("RenamingRadioButton")->setChecked(true);
        window.control<QCheckBox>("TranslitCheckBox")->setChecked(true);
        QTest::mouseClick(window.control("StartButton"), Qt::LeftButton);
    }

  private slots:
    void init() {
        m_user = std::make_unique<test::ScratchUserFolders>();
        m_journals = makeJournalStoreIn(m_user->journalFolder());
    }

    void cleanup() {
        m_journals.reset();
        m_user.reset();
    }

    // Ctrl+Z after a run of the window: the question says what it undoes; then every file is
    // back and the list shows the old names. Then nothing is left, and Ctrl+Z says so.
    void ctrlZUndoesTheWindowsRun() {
        test::ScratchFolder folder;
        folder.write("Ёлка.txt", "tree");
        folder.write("Семья.jpg", "family");
        const auto before = folder.contents();
        const auto window = openWindow(folder);
        test::DialogAnswerer answerer({"OK", "OK", "&Yes", "OK", "OK"});
        startTranslitRename(*window);
        QTRY_COMPARE_WITH_TIMEOUT(answerer.texts.size(), 2u, 10000);
        QTRY_VERIFY(!window->runGoing());
        QVERIFY2(answerer.texts[1].endsWith("\nОтменить: Ctrl+Z"), qPrintable(answerer.texts[1]));
        QVERIFY(folder.contents() != before);

        pressOn(*window, Qt::Key_Z);
        QTRY_COMPARE_WITH_TIMEOUT(answerer.texts.size(), 4u, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!window->runGoing(), 10000);
        const std::string id = m_journals->ids().valueOr({}).at(0);
        QCOMPARE(answerer.texts[2],
                 QString("Отменить переименование 2 файлов в %1 (сегодня %2)?")
                     .arg(QString::fromStdString(folder.path()), startClock(*m_journals, id)));
        QVERIFY2(answerer.texts[3].contains("Отменено: 2, не удалось: 0."),
                 qPrintable(answerer.texts[3]));
        QCOMPARE(folder.contents(), before);
        QCOMPARE(window->control<ui::FileListBox>("FileListBox")->names(),
                 (std::vector<std::string>{"Ёлка.txt", "Семья.jpg"}));
        QCOMPARE(window->control<QPushButton>("StartButton")->text(), QString("Поехали!"));
        QVERIFY(window->control("StartButton")->isEnabled());

        pressOn(*window, Qt::Key_Z);
        QTRY_COMPARE_WITH_TIMEOUT(answerer.texts.size(), 5u, 10000);
        QTRY_VERIFY(!window->runGoing());
        QCOMPARE(answerer.texts[4], QString("Отменять нечего."));
        QCOMPARE(folder.contents(), before);
    }

    // A window opened after a run made elsewhere (the command line's, or a window since
    // closed) undoes that run. A run of its own that changed nothing enters no history: Ctrl+Z
    // offers the earlier run, named by its folder and time.
    void ctrlZUndoesARunMadeBeforeTheWindowOpened() {
        test::ScratchFolder folder;
        folder.write("Ёлка.txt", "tree");
        folder.write("Семья.jpg", "family");
        const auto before = folder.contents();
        const std::string outside = renameOutside(folder, *m_journals);
        const auto renamed = folder.contents();
        QCOMPARE(renamed, (Contents{{"elka.txt", "tree"}, {"semya.jpg", "family"}}));
        const auto window = openWindow(folder);
        test::DialogAnswerer answerer({"OK", "OK", "&Yes", "OK"});
        startTranslitRename(*window);  // every name is transliterated already
        QTRY_COMPARE_WITH_TIMEOUT(answerer.texts.size(), 2u, 10000);
        QTRY_VERIFY(!window->runGoing());
        QVERIFY2(
            answerer.texts[0].endsWith("Ни один файл не изменится: ничего не будет сделано.\n"),
            qPrintable(answerer.texts[0]));
        QCOMPARE(m_journals->ids().valueOr({}).size(), 1u);

        pressOn(*window, Qt::Key_Z);
        QTRY_COMPARE_WITH_TIMEOUT(answerer.texts.size(), 4u, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!window->runGoing(), 10000);
        QVERIFY2(answerer.texts[2].startsWith("Отменить переименование 2 файлов в "),
                 qPrintable(answerer.texts[2]));
        QVERIFY(answerer.texts[2].endsWith(
            QString("(сегодня %1)?").arg(startClock(*m_journals, outside))));
        QCOMPARE(folder.contents(), before);
        QCOMPARE(runState(m_journals->read(outside).valueOr({})), RunState::Undone);
    }

    // Esc during an undo asks to stop it after the current step; the start button shows its
    // progress meanwhile; what was reversed is marked, and a later undo does the rest.
    void anUndoShowsItsProgressAndEscStopsIt() {
        test::ScratchFolder folder;
        for (int i = 10; i < 20; ++i) {
            folder.write("Файл " + std::to_string(i) + ".txt", std::to_string(i));
        }
        const auto before = folder.contents();
        renameOutside(folder, *m_journals);
        test::SlowCalls calls;
        const auto window =
            openWindow(folder, [&calls] { return std::make_unique<PosixFileFunctions>(calls); });
        auto* start = window->control<QPushButton>("StartButton");
        QCOMPARE(start->toolTip(),
                 QString("Esc — остановить · Ctrl+Z — отменить последнюю обработку"));
        test::DialogAnswerer answerer({"&Yes", "&Yes", "OK", "&Yes", "OK"});
        pressOn(*window, Qt::Key_Z);
        QTRY_VERIFY_WITH_TIMEOUT(start->text().startsWith("Отмена: "), 5000);
        QVERIFY(start->text().endsWith(" из 10"));
        QVERIFY(!start->isEnabled());
        pressOn(*window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!window->runGoing(), 10000);
        QCOMPARE(answerer.texts.size(), 3u);
        QCOMPARE(answerer.texts[1], QString("Остановить отмену после текущего файла?"));
        QVERIFY2(answerer.texts[2].contains("Отмена остановлена."), qPrintable(answerer.texts[2]));
        int back = 0;
        for (const auto& [name, content] : folder.contents()) {
            QCOMPARE(name, name.starts_with("fajl-") ? "fajl-" + content + ".txt"
                                                     : "Файл " + content + ".txt");
            back += name.starts_with("fajl-") ? 0 : 1;
        }
        QVERIFY(back >= 1 && back < 10);
        QCOMPARE(start->text(), QString("Поехали!"));
        QVERIFY(start->isEnabled());

        pressOn(*window, Qt::Key_Z);
        QTRY_COMPARE_WITH_TIMEOUT(answerer.texts.size(), 5u, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!window->runGoing(), 10000);
        QCOMPARE(folder.contents(), before);
    }

    // An undo that takes its time to plan says so at once, on the start button and by the busy
    // pointer, and Esc stops it there: nothing is asked or undone.
    void anUndoBeingPlannedShowsItAndEscStopsIt() {
        test::ScratchFolder folder;
        for (int i = 10; i < 40; ++i) {
            folder.write("Файл " + std::to_string(i) + ".txt", std::to_string(i));
        }
        renameOutside(folder, *m_journals);
        const auto renamed = folder.contents();
        test::SlowLookingCalls calls;
        const auto window =
            openWindow(folder, [&calls] { return std::make_unique<PosixFileFunctions>(calls); });
        auto* start = window->control<QPushButton>("StartButton");
        test::DialogAnswerer answerer({"&Yes", "OK"});
        pressOn(*window, Qt::Key_Z);
        QTRY_COMPARE_WITH_TIMEOUT(start->text(), QString("Подготовка отмены…"), 3000);
        QCOMPARE(window->cursor().shape(), Qt::BusyCursor);
        pressOn(*window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!window->runGoing(), 10000);
        QCOMPARE(answerer.texts.size(), 2u);
        QCOMPARE(answerer.texts[0], QString("Остановить отмену после текущего файла?"));
        QCOMPARE(answerer.texts[1],
                 QString("Отмена остановлена, не начавшись: ничего не сделано."));
        QCOMPARE(folder.contents(), renamed);
        QCOMPARE(start->text(), QString("Поехали!"));
        QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
    }

    // The close box during an undo asks as Esc does; a yes closes the window once the undo
    // has stopped after its current step, with what it reversed marked.
    void theCloseBoxStopsAnUndoAndThenCloses() {
        test::ScratchFolder folder;
        for (int i = 10; i < 20; ++i) {
            folder.write("Файл " + std::to_string(i) + ".txt", std::to_string(i));
        }
        const std::string id = renameOutside(folder, *m_journals);
        test::SlowCalls calls;
        const auto window =
            openWindow(folder, [&calls] { return std::make_unique<PosixFileFunctions>(calls); });
        test::DialogAnswerer answerer({"&Yes", "&Yes", "OK"});
        pressOn(*window, Qt::Key_Z);
        QTRY_VERIFY_WITH_TIMEOUT(
            window->control<QPushButton>("StartButton")->text().startsWith("Отмена: "), 5000);
        window->close();
        QTRY_VERIFY_WITH_TIMEOUT(!window->runGoing(), 10000);
        QTRY_VERIFY(!window->isVisible());
        QCOMPARE(answerer.texts.size(), 3u);
        QCOMPARE(answerer.texts[1], QString("Остановить отмену после текущего файла?"));
        QVERIFY2(answerer.texts[2].contains("Отмена остановлена."), qPrintable(answerer.texts[2]));
        QCOMPARE(runState(m_journals->read(id).valueOr({})), RunState::PartlyUndone);
    }

    // Ctrl+H shows the runs newest first; "Отменить" undoes the selected one, an older one
    // too, and is off for a run undone already.
    void theHistoryListsTheRunsAndUndoesTheSelectedOne() {
        test::ScratchFolder older;
        older.write("Ёлка.txt", "tree");
        test::ScratchFolder newer;
        newer.write("Семья.jpg", "family");
        renameOutside(older, *m_journals);
        renameOutside(newer, *m_journals);
        const auto window = openWindow(newer);
        QVERIFY(window->control("HistoryLink")->isVisible());
        pressOn(*window, Qt::Key_H);
        ui::HistoryWindow* history = window->historyWindow();
        QVERIFY(history != nullptr);
        QTRY_COMPARE(history->runList()->topLevelItemCount(), 2);
        QTreeWidget* list = history->runList();
        QCOMPARE(list->topLevelItem(0)->text(4), QString::fromStdString(newer.path()));
        QCOMPARE(list->topLevelItem(1)->text(4), QString::fromStdString(older.path()));
        QCOMPARE(list->topLevelItem(1)->text(1), QString("переименование"));
        QCOMPARE(list->topLevelItem(1)->text(2), QString("1"));
        QCOMPARE(list->topLevelItem(1)->text(3), QString("выполнена"));
        QVERIFY(history->undoButton()->isEnabled());

        list->setCurrentItem(list->topLevelItem(1));
        test::DialogAnswerer answerer({"&Yes", "OK"});
        QSignalSpy reloaded(history, &ui::HistoryWindow::reloaded);
        history->undoButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(answerer.texts.size(), 2u, 10000);
        QVERIFY2(answerer.texts[0].contains(QString::fromStdString(older.path())),
                 qPrintable(answerer.texts[0]));
        QTRY_VERIFY_WITH_TIMEOUT(!window->runGoing(), 10000);
        QCOMPARE(older.contents(), (Contents{{"Ёлка.txt", "tree"}}));
        QCOMPARE(newer.contents(), (Contents{{"semya.jpg", "family"}}));
        QTRY_VERIFY(!reloaded.isEmpty());
        QCOMPARE(list->currentItem(), list->topLevelItem(1));  // the selection stays
        QCOMPARE(list->topLevelItem(1)->text(3), QString("отменена"));
        QVERIFY(!history->undoButton()->isEnabled());
        list->setCurrentItem(list->topLevelItem(0));
        QVERIFY(history->undoButton()->isEnabled());
    }

    // On a screen of 800 x 600 the history fits, and a run's state stays in sight however long
    // its folders' paths.
    void theHistoryFitsASmallScreenWithItsStateInSight() {
        test::ScratchFolder root;
        const std::string deep =
            "Очень длинное имя папки с фотографиями из отпуска на море " + std::string(60, 'x');
        root.makeFolder(deep);
        root.write(deep + "/Ёлка.txt", "tree");
        renameOutside(root.pathOf(deep), *m_journals);
        const auto window = openWindow(root);
        pressOn(*window, Qt::Key_H);
        ui::HistoryWindow* history = window->historyWindow();
        QTRY_COMPARE(history->runList()->topLevelItemCount(), 1);
        history->resize(std::min(history->width(), 780), std::min(history->height(), 560));
        QVERIFY(history->width() <= 780);
        QTreeWidget* list = history->runList();
        QTRY_VERIFY(list->header()->sectionSize(4) > 0);
        for (const int column : {3, 6}) {  // the state, and the run's number at the end
            const int right = list->header()->sectionViewportPosition(column) +
                              list->header()->sectionSize(column);
            QVERIFY2(right <= list->viewport()->width(), qPrintable(QString::number(column)));
        }
        QCOMPARE(list->topLevelItem(0)->text(3), QString("выполнена"));
    }

    // Without a journal store there is no history, and its link is not shown.
    void noJournalsNoHistory() {
        test::ScratchFolder folder;
        ui::MainWindow window(m_opener, folder.path());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!window.control("HistoryLink")->isVisible());
        QTest::keyClick(&window, Qt::Key_H, Qt::ControlModifier);
        QVERIFY(window.historyWindow() == nullptr);
    }
};

QTEST_MAIN(UndoHistoryTest)
#include "undo_history_test.moc"
