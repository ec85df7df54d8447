#include <QCheckBox>
#include <QComboBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QtTest>

#include "core/run/batch_texts.h"
#include "scratch_folder.h"
#include "ui/directory_list_box.h"
#include "ui/place_memory.h"
#include "window_test_support.h"

using namespace plitvane;

namespace {

using Told = std::vector<std::string>;

// The dialogs' texts, answered OK.
void collectDialogs(ui::MainWindow& window, Told& told) {
    // The callback holds told by reference, so the vector must be alive whenever the window shows
    // a dialog. Kind and buttons are ignored: every question gets OK.
    window.setDialogShower([&told](const std::string& text, DialogKind, DialogButtons) {
        told.push_back(text);
        return DialogAnswer::OK;
    });
}

}  // namespace

// Where the window was left, what it opens at, and what it takes from the desktop.
class PlacesTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<test::ScratchFolder> m_root;
    test::FakeUrlOpener m_opener;

    // "DirectoryListBox" is the source list; the destination list has the name
    // "WhereDirectoryListBox".
    ui::DirectoryListBox* sourceOf(ui::MainWindow& window) {
        return window.control<ui::DirectoryListBox>("DirectoryListBox");
    }

  private slots:
    // Qt Test calls this before every test function and every data row, so folders changed by one
    // row do not reach the next.
    void init() {
        m_root = std::make_unique<test::ScratchFolder>();
        m_root->makeFolder("Альбом");
        m_root->makeFolder("Копии");
        m_root->write("Альбом/Фото 1.jpg", "one");
        m_root->write("readme.txt", "text");
    }

    void cleanup() { m_root.reset(); }

    // The source folder, the destination folder, the filter and the frame come back at the
    // next start; the method does not.
    void thePlacesComeBackAtTheNextStart() {
        // The INI file lies in the scratch folder, which keeps the test away from the user's real
        // settings.
        QSettings settings(QString::fromStdString(m_root->pathOf("settings.ini")),
                           QSettings::IniFormat);
        ui::PlaceMemory memory(settings);
        const std::string album = m_root->pathOf("Альбом");
        const std::string copies = m_root->pathOf("Копии");
        {
            // The inner scope ends the first window's life before the second is made, so what the
            // second shows has come through the memory.
            ui::MainWindow window(m_opener, album);
            window.rememberPlacesIn(&memory);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.control<QComboBox>("FilterComboBox")->setCurrentIndex(1);
            // Set so that the check for "NoactionRadioButton" below means something: a remembered
            // method would come back as copy.
            window.control<QRadioButton>("CopyRadioButton")->setChecked(true);
            window.control<QCheckBox>("WhereCheckBox")->click();
            window.control<ui::DirectoryListBox>("WhereDirectoryListBox")->setFolder(copies);
            window.resize(1000, 600);
            QVERIFY(window.close());
        }
        // No folder is given, so the remembered source must win. A result of "/" would mean that
        // nothing was saved.
        const std::string start = ui::startFolderOf({}, memory.load(), "/");
        QCOMPARE(start, album);
        ui::MainWindow window(m_opener, start);
        window.rememberPlacesIn(&memory);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(sourceOf(window)->currentFolder(), album);
        QCOMPARE(window.control<QComboBox>("FilterComboBox")->currentIndex(), 1);
        QCOMPARE(window.size(), QSize(1000, 600));
        QVERIFY(window.control<QRadioButton>("NoactionRadioButton")->isChecked());
        QVERIFY(!window.control<QCheckBox>("WhereCheckBox")->isChecked());
        // The destination is remembered but not in force: the box comes back unticked, and ticking
        // it brings up the folder chosen in the first window.
        window.control<QCheckBox>("WhereCheckBox")->click();
        QCOMPARE(window.GetWhereDir(), copies);
    }

    // The scheme and style of transliteration come back too; a key that this version does not
    // know (a later version's scheme) reads as the default.
    void theTranslitChoiceComesBack() {
        QSettings settings(QString::fromStdString(m_root->pathOf("settings.ini")),
                           QSettings::IniFormat);
        ui::PlaceMemory memory(settings);
        const TranslitChoice chosen{SchemeId::Ukrainian, TranslitStyle::Name};
        memory.save({.source = m_root->path(), .translit = chosen});
        {
            ui::MainWindow window(m_opener, m_root->path());
            window.rememberPlacesIn(&memory);
            QCOMPARE(window.GetTranslitChoice(), chosen);
            QVERIFY(
                window.control<QCheckBox>("TranslitCheckBox")->toolTip().contains("Украинская"));
        }
        settings.setValue("translit/scheme", "iso9");
        QCOMPARE(memory.load().translit, (TranslitChoice{SchemeId::Default, TranslitStyle::Name}));
    }

    void theStartFolderOf_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the folder given wins") << "/given"
                                               << "/left"
                                               << "/given";
        QTest::newRow("then the folder it was left at") << ""
                                                        << "/left"
                                                        << "/left";
        // An empty string counts as absent at each step, which leaves the third argument,
        // "/current".
        QTest::newRow("then the folder it starts from") << ""
                                                        << ""
                                                        << "/current";
    }

    void theStartFolderOf() {
        QFETCH(QString, given);
        QFETCH(QString, remembered);
        QFETCH(QString, expected);
        ui::Places places;
        places.source = remembered.toStdString();
        QCOMPARE(QString::fromStdString(ui::startFolderOf(given.toStdString(), places, "/current")),
                 expected);
    }

    // A folder dropped on the window opens; a file opens its folder; a folder that is gone
    // opens the nearest one above it, and the window says so.
    void aDropOpensItsFolder_data() {
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<bool>("told");
        // Paths in both columns are relative to the scratch folder; the test puts its root in
        // front.
        QTest::newRow("a folder") << "/Альбом"
                                  << "/Альбом" << false;
        QTest::newRow("a file: its folder") << "/Альбом/Фото 1.jpg"
                                            << "/Альбом" << false;
        QTest::newRow("gone: the nearest") << "/Альбом/gone"
                                           << "/Альбом" << true;
    }

    void aDropOpensItsFolder() {
        QFETCH(QString, dropped);
        QFETCH(QString, opened);
        QFETCH(bool, told);
        const QString root = QString::fromStdString(m_root->path());
        ui::MainWindow window(m_opener, m_root->path());
        Told texts;
        collectDialogs(window, texts);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QMimeData data;
        // A file URL is the form in which desktops hand over dropped files and folders.
        data.setUrls({QUrl::fromLocalFile(root + dropped)});
        const QPoint at = window.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once, so the event's accepted state can be read on the next line.
        QApplication::sendEvent(&window, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &drop);
        QCOMPARE(QString::fromStdString(sourceOf(window)->currentFolder()), root + opened);
        // Only the missing folder produces a message, and just one.
        QCOMPARE(texts.size(), told ? 1u : 0u);
    }

    // A drop is answered as a copy, else a link, never a move: a source that deletes what it
    // moved must not lose the file. A drop that offers only a move is refused.
    void aDropIsTakenAsACopyNeverAMove_data() {
        QTest::addColumn<Qt::DropActions>("offered");
        QTest::addColumn<Qt::DropAction>("answered");
        QTest::newRow("copy or move") << (Qt::CopyAction | Qt::MoveAction) << Qt::CopyAction;
        QTest::newRow("link or move") << (Qt::LinkAction | Qt::MoveAction) << Qt::LinkAction;
        // The explicit DropActions matters: a bare Qt::MoveAction would be stored as a single
        // DropAction, which does not match the column's type. IgnoreAction in the second column
        // stands for a refusal.
        QTest::newRow("move only") << Qt::DropActions(Qt::MoveAction) << Qt::IgnoreAction;
    }

    void aDropIsTakenAsACopyNeverAMove() {
        QFETCH(Qt::DropActions, offered);
        QFETCH(Qt::DropAction, answered);
        const QString root = QString::fromStdString(m_root->path());
        ui::MainWindow window(m_opener, m_root->path());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(root + "/Альбом")});
        const QPoint at = window.rect().center();
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        QCOMPARE(enter.isAccepted(), answered != Qt::IgnoreAction);
        // Sent even when the enter event was refused. A desktop would stop there, but this way the
        // drop handler has to refuse a move by itself.
        QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &drop);
        QCOMPARE(drop.isAccepted(), answered != Qt::IgnoreAction);
        if (answered != Qt::IgnoreAction) {
            // The action set on the event is what the source is told, so it must be the copy or
            // link and not the move that was also offered.
            QCOMPARE(drop.dropAction(), answered);
            QCOMPARE(QString::fromStdString(sourceOf(window)->currentFolder()), root + "/Альбом");
        } else {
            // A refused drop must leave the window at the folder it opened with.
            QCOMPARE(QString::fromStdString(sourceOf(window)->currentFolder()), root);
        }
    }

    // Enter on the focused start button starts, as Space and a click do.
    void enterOnTheStartButtonStarts() {
        ui::MainWindow window(m_opener, m_root->path());
        Told texts;
        collectDialogs(window, texts);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* start = window.control<QPushButton>("StartButton");
        start->setFocus();
        QTest::keyClick(start, Qt::Key_Return);
        QTRY_VERIFY(!window.runGoing() && !texts.empty());
        QCOMPARE(texts.front(), std::string("Вначале надо выбрать способ - копировать или просто "
                                            "переименовывать."));  // the method is still "nothing"
    }
};

QTEST_MAIN(PlacesTest)
#include "places_test.moc"
