#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "scratch_folder.h"
#include "ui/directory_list_box.h"
#include "ui/drive_combo_box.h"
#include "ui/error_box.h"
#include "ui/file_list_box.h"
#include "ui/folder_error_text.h"
#include "ui/folder_watch.h"
#include "window_test_support.h"

using namespace plitvane;
using Names = std::vector<std::string>;

namespace {

bool contains(const Names& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// The folder and file views over a scratch tree, through the real window.
class FolderViewsTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<test::ScratchFolder> m_root;
    test::FakeUrlOpener m_opener;
    std::unique_ptr<ui::MainWindow> m_window;

    ui::DirectoryListBox* tree() const {
        return m_window->control<ui::DirectoryListBox>("DirectoryListBox");
    }
    ui::FileListBox* files() const { return m_window->control<ui::FileListBox>("FileListBox"); }
    QComboBox* filter() const { return m_window->control<QComboBox>("FilterComboBox"); }

    int rowOf(ui::DirectoryListBox* view, const QString& text) const {
        for (int row = 0; row < view->count(); ++row) {
            if (view->item(row)->text() == text) {
                return row;
            }
        }
        return -1;
    }

    // Opens a tree entry as a person does: selects it and presses Enter.
    void openEntry(ui::DirectoryListBox* view, const QString& text) {
        const int row = rowOf(view, text);
        QVERIFY2(row >= 0, qPrintable(text));
        view->setCurrentRow(row);
        QTest::keyClick(view, Qt::Key_Return);
    }

    // What the window tells goes to `told`, each message answered OK.
    void keepToldIn(std::vector<std::string>& told) {
        m_window->setDialogShower([&told](const std::string& text, DialogKind, DialogButtons) {
            told.push_back(text);
            return DialogAnswer::OK;
        });
    }

    // Runs `action`, answering the error box that it opens with OK; keeps the box's text.
    void answerErrorBoxOf(const std::function<void()>& action, QString& text) {
        QTimer::singleShot(20, [&text] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text();
                box->accept();
            }
        });
        action();
        QTRY_VERIFY(!text.isEmpty());
    }

  private slots:
    void init() {
        m_root = std::make_unique<test::ScratchFolder>();
        for (const char* name : {"a.JPG", "b.jpeg", "c.PNG", "d.gif", "e.TIFF", "f.psd", "song.MP3",
                                 "voice.wma", "clip.AVI", "film.mpeg", "README"}) {
            m_root->write(name, name);
        }
        m_root->write(".hidden.jpg", "hidden");
        m_root->makeFolder("Альбом");
        m_root->makeFolder(".config");
        m_root->makeFolder("пустая");
        m_root->write("Альбом/Фото 1.jpg", "one");
        m_root->write("Альбом/Фото 2.jpg", "two");
        m_root->makeFolder("Альбом/Вложенная");
        m_window = std::make_unique<ui::MainWindow>(m_opener, m_root->path());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() {
        m_window.reset();
        m_root.reset();
    }

    void hiddenFoldersAndFilesAreLeftOut() {
        QCOMPARE(rowOf(tree(), ".config"), -1);
        QVERIFY(rowOf(tree(), "Альбом") >= 0);
        const Names& names = files()->names();
        QVERIFY(std::find(names.begin(), names.end(), ".hidden.jpg") == names.end());
        QCOMPARE(names.size(), 11u);
    }

    void aLegacyNameIsShownReadablyAndKeepsItsBytes() {
        const std::string legacy = "\xCE\xF2\xF7\xB8\xF2.txt";  // "Отчёт.txt" in Windows-1251
        m_root->write(legacy, "report");
        m_window->RefreshFileList();
        const Names& names = files()->names();
        const auto at = std::find(names.begin(), names.end(), legacy);
        QVERIFY(at != names.end());
        const QModelIndex index = files()->model()->index(static_cast<int>(at - names.begin()), 0);
        QCOMPARE(index.data().toString(), QString("Отчёт.txt"));
        QCOMPARE(m_window->GetListItem(static_cast<std::int32_t>(at - names.begin())), legacy);
    }

    // The four filters, and no entry that reads as one of them twice; `extra` files are written
    // for a row before it is chosen.
    void theFilters_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("description");
        QTest::addColumn<Names>("extra");
        QTest::addColumn<Names>("names");
        QTest::newRow("all files, a name without a dot too")
            << 0 << "Все файлы (*.*)" << Names{}
            << Names{"a.JPG", "b.jpeg",    "c.PNG",  "clip.AVI", "d.gif",    "e.TIFF",
                     "f.psd", "film.mpeg", "README", "song.MP3", "voice.wma"};
        QTest::newRow("images, upper-case extensions too")
            << 1 << "Изображения (*.jpg; *.jpeg; *.png; *.gif; *.tiff; *.psd)" << Names{}
            << Names{"a.JPG", "b.jpeg", "c.PNG", "d.gif", "e.TIFF", "f.psd"};
        QTest::newRow("audio") << 2 << "Аудио-записи (*.mp3; *.wma)" << Names{}
                               << Names{"song.MP3", "voice.wma"};
        QTest::newRow("video: its own types only")
            << 3 << "Видео-записи (*.avi; *.mpg; *.mpeg; *.wmv; *.flv)" << Names{"movie.mp4"}
            << Names{"clip.AVI", "film.mpeg"};
    }

    void theFilters() {
        QFETCH(int, entry);
        QFETCH(QString, description);
        QFETCH(Names, extra);
        QFETCH(Names, names);
        for (const std::string& name : extra) {
            m_root->write(name, name);
        }
        QCOMPARE(filter()->count(), 4);
        filter()->setCurrentIndex(entry);
        QCOMPARE(filter()->currentText(), description);
        QCOMPARE(files()->names(), names);
    }

    // Masks typed into the filter are taken on Enter; a mask that cannot be used shows red
    // with its reason and leaves the list as it was.
    void typedMasksAreCheckedAndTaken() {
        filter()->setFocus();
        filter()->lineEdit()->selectAll();
        QTest::keyClicks(filter()->lineEdit(), "*.jpg; *.MP3");
        QTest::keyClick(filter()->lineEdit(), Qt::Key_Return);
        QCOMPARE(files()->names(), (Names{"a.JPG", "song.MP3"}));
        QCOMPARE(files()->mask(), std::string("*.jpg; *.MP3"));
        filter()->lineEdit()->selectAll();
        QTest::keyClicks(filter()->lineEdit(), "album/*.jpg");
        QVERIFY(filter()->toolTip().contains("«/»"));
        QCOMPARE(filter()->lineEdit()->palette().color(QPalette::Text), QColor(Qt::red));
        QTest::keyClick(filter()->lineEdit(), Qt::Key_Return);
        QCOMPARE(files()->names(), (Names{"a.JPG", "song.MP3"}));
        filter()->setCurrentIndex(2);  // a listed entry again
        QCOMPARE(files()->mask(), std::string("*.mp3; *.wma"));
        QCOMPARE(files()->names(), (Names{"song.MP3", "voice.wma"}));
    }

    // An emptied field means all files, and says so: it shows the entry of all files.
    void anEmptiedFilterShowsAllFiles() {
        QCOMPARE(files()->mask(), std::string("*.*"));  // the window opens on all files
        const Names all = files()->names();
        filter()->setCurrentIndex(2);
        QCOMPARE(files()->names(), (Names{"song.MP3", "voice.wma"}));
        filter()->setFocus();
        filter()->lineEdit()->selectAll();
        QTest::keyClick(filter()->lineEdit(), Qt::Key_Backspace);
        QVERIFY(filter()->toolTip().isEmpty());
        QTest::keyClick(filter()->lineEdit(), Qt::Key_Return);
        QCOMPARE(files()->mask(), std::string("*.*"));
        QCOMPARE(filter()->currentText(), filter()->itemText(0));
        QCOMPARE(files()->names(), all);
    }

    void openingASubfolderReachesTheListAndTheDriveSelector() {
        openEntry(tree(), "Альбом");
        const std::string album = m_root->path() + "/Альбом";
        QCOMPARE(tree()->currentFolder(), album);
        QCOMPARE(files()->folder(), album);
        QCOMPARE(files()->names(), (Names{"Фото 1.jpg", "Фото 2.jpg"}));
        QCOMPARE(m_window->GetSourceDir(), album);
        // The path entries, the current folder, then its sub-folder, at their indents.
        const int current = rowOf(tree(), "Альбом");
        QCOMPARE(tree()->roleAt(current), ui::DirectoryListBox::Role::CurrentFolder);
        QCOMPARE(tree()->glyphLeftAt(0), 2);
        QCOMPARE(tree()->glyphLeftAt(current), 2 + 4 * current);
        const int sub = rowOf(tree(), "Вложенная");
        QCOMPARE(tree()->roleAt(sub), ui::DirectoryListBox::Role::Subfolder);
        // The open folder is told apart from the rows a click selects: it alone is bold.
        QVERIFY(tree()->item(current)->font().bold());
        QVERIFY(!tree()->item(sub)->font().bold());
        QVERIFY(!tree()->item(0)->font().bold());
        const auto separators = static_cast<int>(std::count(album.begin(), album.end(), '/'));
        QCOMPARE(tree()->glyphLeftAt(sub), 6 + 4 * separators);
        QCOMPARE(tree()->currentRow(), current);
        // Up again by the path entry of the parent.
        openEntry(tree(),
                  QString::fromStdString(m_root->path().substr(m_root->path().rfind('/') + 1)));
        QCOMPARE(tree()->currentFolder(), m_root->path());
    }

    void changesThatChangeNothingReadNothing() {
        const int treeReads = tree()->readCount();
        const int listReads = files()->readCount();
        openEntry(tree(),
                  QString::fromStdString(m_root->path().substr(m_root->path().rfind('/') + 1)));
        filter()->setCurrentIndex(0);  // the entry that is selected already
        QCOMPARE(tree()->readCount(), treeReads);
        QCOMPARE(files()->readCount(), listReads);
        // Opening a folder reads it once, for the tree and the list together.
        openEntry(tree(), "Альбом");
        QCOMPARE(tree()->readCount(), treeReads + 1);
        QCOMPARE(files()->readCount(), listReads);
        // A new filter reads the list again; the refresh reads the folder once.
        filter()->setCurrentIndex(1);
        QCOMPARE(files()->readCount(), listReads + 1);
        m_window->RefreshFileList();
        QCOMPARE(tree()->readCount(), treeReads + 2);
        QCOMPARE(files()->readCount(), listReads + 1);
    }

    void aFolderThatCannotBeEnteredShowsTheErrorAndKeepsTheViews_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("text");
        QTest::newRow("vanished") << "remove"
                                  << "Папка %1 не найдена.";
        QTest::newRow("no longer a folder") << "replace by a file"
                                            << "%1 — не папка.";
    }

    void aFolderThatCannotBeEnteredShowsTheErrorAndKeepsTheViews() {
        QFETCH(QString, damage);
        QFETCH(QString, text);
        const std::string empty = m_root->pathOf("пустая");
        QCOMPARE(rmdir(empty.c_str()), 0);
        if (damage != "remove") {
            m_root->write("пустая", "a file now");
        }
        const Names before = files()->names();
        const int rows = tree()->count();
        QString shown;
        answerErrorBoxOf([&] { openEntry(tree(), "пустая"); }, shown);
        QCOMPARE(shown, text.arg(QString::fromStdString(empty)));
        QCOMPARE(tree()->currentFolder(), m_root->path());
        QCOMPARE(tree()->count(), rows);
        QCOMPARE(files()->folder(), m_root->path());
        QCOMPARE(files()->names(), before);
    }

    // Root passes every permission check, so the words for the other errors are checked here:
    // the folder named, the reason in Russian.
    void systemErrorsInTheErrorBoxWords_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("no such file or folder") << ENOENT << "Папка /x/Фото не найдена";
        QTest::newRow("not a folder") << ENOTDIR << "/x/Фото — не папка";
        QTest::newRow("permission") << EACCES << "Нет доступа к папке /x/Фото: Отказано в доступе";
        QTest::newRow("too many open files")
            << EMFILE << "Не удалось прочитать папку /x/Фото: Слишком много открытых файлов";
        QTest::newRow("input or output")
            << EIO << "Не удалось прочитать папку /x/Фото: Ошибка ввода-вывода";
    }

    void systemErrorsInTheErrorBoxWords() {
        QFETCH(int, error);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(ui::folderErrorText(
                     "/x/Фото", std::error_code(error, std::generic_category()))),
                 text);
    }

    // Files that another program adds, removes or renames in the shown folder show up in the
    // list on their own; F5 reads the folder at once.
    void theListFollowsChangesMadeByOthers() {
        m_root->write("new.txt", "new");
        QTRY_VERIFY_WITH_TIMEOUT(contains(files()->names(), "new.txt"), 3000);
        QCOMPARE(rename(m_root->pathOf("new.txt").c_str(), m_root->pathOf("Новый.txt").c_str()), 0);
        QCOMPARE(unlink(m_root->pathOf("README").c_str()), 0);
        QTRY_VERIFY_WITH_TIMEOUT(contains(files()->names(), "Новый.txt") &&
                                     !contains(files()->names(), "new.txt") &&
                                     !contains(files()->names(), "README"),
                                 3000);
        const int reads = tree()->readCount();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTest::keyClick(m_window.get(), Qt::Key_F5);
        QCOMPARE(tree()->readCount(), reads + 1);
    }

    void aFileRewrittenIsReadAgainWhereTheOrderReadsFiles_data() {
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("readAgain");
        QTest::newRow("by name") << "" << false;
        QTest::newRow("by size") << "по размеру" << true;
        QTest::newRow("by time of change") << "по дате изменения" << true;
    }

    // A list in an order by its files' sizes or times follows their changes; a list by name
    // is not read again for a file written in place, which leaves its names as they are.
    void aFileRewrittenIsReadAgainWhereTheOrderReadsFiles() {
        QFETCH(QString, order);
        QFETCH(bool, readAgain);
        if (!order.isEmpty()) {
            QVERIFY(
                test::choose(m_window->findChild<QToolButton*>("NumberingChoiceButton"), order));
        }
        const int reads = tree()->readCount();
        QTest::qWait(50);
        m_root->write("a.JPG", std::string(100000, 'a'));  // the largest now, and the newest
        if (readAgain) {
            QTRY_COMPARE_WITH_TIMEOUT(tree()->readCount(), reads + 1, 3000);
            QCOMPARE(files()->names().back(), std::string("a.JPG"));
        } else {
            QTest::qWait(3 * ui::FolderWatch::kGatheringMs);
            QCOMPARE(tree()->readCount(), reads);
        }
    }

    // A shown folder that disappears takes its view to the nearest folder above it that is
    // still there, and the window says which.
    void aVanishedFolderTakesTheViewToItsNearestParent() {
        std::vector<std::string> told;
        keepToldIn(told);
        openEntry(tree(), "Альбом");
        openEntry(tree(), "Вложенная");
        const std::string album = m_root->pathOf("Альбом");
        QCOMPARE(tree()->currentFolder(), album + "/Вложенная");
        QCOMPARE(std::system(("rm -r '" + album + "'").c_str()), 0);
        QTRY_COMPARE_WITH_TIMEOUT(tree()->currentFolder(), m_root->path(), 3000);
        QCOMPARE(files()->folder(), m_root->path());
        QCOMPARE(rowOf(tree(), "Альбом"), -1);
        QCOMPARE(told.size(), 1u);
        QCOMPARE(QString::fromStdString(told[0]),
                 QString("Папка %1/Вложенная не найдена.\nОткрыта папка %2")
                     .arg(QString::fromStdString(album), QString::fromStdString(m_root->path())));
        QCOMPARE(m_window->folderWatch().watched(),
                 QStringList{QString::fromStdString(m_root->path())});
    }

    // A shown folder that another program renames is noticed though nothing in it changed: its
    // view goes to the nearest folder above it, and the window says which.
    void aRenamedFolderTakesTheViewToItsNearestParent() {
        std::vector<std::string> told;
        keepToldIn(told);
        openEntry(tree(), "Альбом");
        const std::string album = m_root->pathOf("Альбом");
        QCOMPARE(rename(album.c_str(), m_root->pathOf("Альбом 2026").c_str()), 0);
        QTRY_COMPARE_WITH_TIMEOUT(tree()->currentFolder(), m_root->path(), 3000);
        QCOMPARE(files()->folder(), m_root->path());
        QVERIFY(rowOf(tree(), "Альбом 2026") >= 0);
        QCOMPARE(told.size(), 1u);
        QVERIFY2(QString::fromStdString(told[0]).startsWith(
                     QString("Папка %1 не найдена.").arg(QString::fromStdString(album))),
                 told[0].c_str());
    }

    // A start finds the shown folder swapped since it was read (renamed away, another put under
    // its name): nothing is asked or done, the views are read again, and the window says why.
    void aStartIntoAFolderSwappedSinceItWasReadDoesNothing() {
        std::vector<std::string> told;
        keepToldIn(told);
        openEntry(tree(), "Альбом");
        m_window->control<QRadioButton>("RenamingRadioButton")->setChecked(true);
        m_window->control<QCheckBox>("TranslitCheckBox")->setChecked(true);
        const std::string album = m_root->pathOf("Альбом");
        QCOMPARE(rename(album.c_str(), m_root->pathOf("Старый альбом").c_str()), 0);
        m_root->makeFolder("Альбом");
        m_root->write("Альбом/Другое.jpg", "other");
        m_window->onStartClicked();  // before the watch has told of it
        QVERIFY(!m_window->runGoing());
        QCOMPARE(told.size(), 1u);
        QCOMPARE(QString::fromStdString(told[0]),
                 QString("Под именем %1 теперь другая папка: прежнюю переименовали или "
                         "переместили. Список прочитан заново; ничего не сделано.")
                     .arg(QString::fromStdString(album)));
        QCOMPARE(files()->names(), Names{"Другое.jpg"});
        QCOMPARE(test::contentsOf(m_root->pathOf("Старый альбом")).size(), 3u);
        QCOMPARE(test::contentsOf(album),
                 (std::map<std::string, std::string>{{"Другое.jpg", "other"}}));
    }

    // Files moved into another folder leave the list once the run is over: a second start
    // does not meet them.
    void theListIsReadAgainAfterARunIntoAnotherFolder() {
        m_window->setDialogShower([](const std::string&, DialogKind, DialogButtons buttons) {
            return buttons == kOkCancelButtons ? DialogAnswer::OK : DialogAnswer::Yes;
        });
        filter()->setCurrentIndex(1);  // the pictures
        const Names pictures = files()->names();
        QVERIFY(!pictures.empty());
        m_window->control<QRadioButton>("RenamingRadioButton")->setChecked(true);
        m_window->control<QCheckBox>("TranslitCheckBox")->setChecked(true);
        m_window->control<QCheckBox>("WhereCheckBox")->click();
        openEntry(m_window->control<ui::DirectoryListBox>("WhereDirectoryListBox"), "Альбом");
        m_window->onStartClicked();
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->runGoing(), 10000);
        QVERIFY(files()->names().empty());
        // Its two photos and its folder, and the pictures.
        QCOMPARE(test::contentsOf(m_root->pathOf("Альбом")).size(), 3 + pictures.size());
    }

    // The folder given on the command line (a launcher's file too) opens the window at the
    // nearest folder that can be read, and the window says why it is not the one given.
    void startsAtTheNearestReadableFolder_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("told");
        QTest::newRow("missing") << "/missing/deeper"
                                 << ""
                                 << "Папка %1/missing/deeper не найдена.\nОткрыта папка %1";
        QTest::newRow("a file: its folder") << "/README"
                                            << ""
                                            << "";
        QTest::newRow("dots taken by the path's words") << "/Альбом/../Альбом/./Вложенная/.."
                                                        << "/Альбом"
                                                        << "";
    }

    void startsAtTheNearestReadableFolder() {
        QFETCH(QString, given);
        QFETCH(QString, opened);
        QFETCH(QString, told);
        const QString root = QString::fromStdString(m_root->path());
        std::vector<std::string> texts;
        ui::MainWindow window(m_opener, (root + given).toStdString());
        window.setDialogShower([&texts](const std::string& text, DialogKind, DialogButtons) {
            texts.push_back(text);
            return DialogAnswer::OK;
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(50);
        auto* view = window.control<ui::DirectoryListBox>("DirectoryListBox");
        QCOMPARE(QString::fromStdString(view->currentFolder()), root + opened);
        QCOMPARE(texts.size(), told.isEmpty() ? 0u : 1u);
        if (!told.isEmpty()) {
            QCOMPARE(QString::fromStdString(texts[0]), told.arg(root));
        }
    }

    void theDestinationKeepsItsFolderWhileHidden() {
        auto* where = m_window->control<QCheckBox>("WhereCheckBox");
        auto* destination = m_window->control<ui::DirectoryListBox>("WhereDirectoryListBox");
        where->click();
        QCOMPARE(destination->currentFolder(), m_root->path());
        openEntry(destination, "Альбом");
        QCOMPARE(files()->folder(), m_root->path());  // the destination reaches no list
        where->click();
        where->click();
        QCOMPARE(destination->currentFolder(), m_root->path() + "/Альбом");
        QCOMPARE(m_window->GetWhereDir(), m_root->path() + "/Альбом");
        auto* drives = m_window->control<ui::DriveComboBox>("WhereDriveComboBox");
        QVERIFY(drives->hasVolumes());
        QVERIFY(drives->currentIndex() >= 0);
    }

    void pickingAVolumeGoesToTheFolderLastVisitedThere() {
        struct stat shm;
        struct stat root;
        if (stat("/dev/shm", &shm) != 0 || stat("/", &root) != 0 || shm.st_dev == root.st_dev) {
            QSKIP("needs /dev/shm mounted apart from /");
        }
        test::ScratchFolder ram("/dev/shm");
        ram.makeFolder("Альбом");
        m_window = std::make_unique<ui::MainWindow>(m_opener, ram.path());
        auto* drives = m_window->control<ui::DriveComboBox>("DriveComboBox");
        QCOMPARE(drives->currentText(), QString("/dev/shm"));
        openEntry(tree(), "Альбом");
        openEntry(tree(), "/");
        QCOMPARE(drives->currentText(), QString("/"));
        const int shmEntry = drives->findText("/dev/shm");
        drives->setCurrentIndex(shmEntry);
        emit drives->activated(shmEntry);
        QCOMPARE(tree()->currentFolder(), ram.path() + "/Альбом");
        QCOMPARE(files()->folder(), ram.path() + "/Альбом");
        QCOMPARE(drives->currentText(), QString("/dev/shm"));
        m_window.reset();
    }

    // From the keyboard alone: into a sub-folder, the method and an action picked, started,
    // and the renamed files listed.
    void aKeyboardRun() {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tree()));
        tree()->setCurrentRow(rowOf(tree(), "Альбом"));
        QTest::keyClick(tree(), Qt::Key_Return);
        QCOMPARE(files()->names(), (Names{"Фото 1.jpg", "Фото 2.jpg"}));
        for (int i = 0; i < 4; ++i) {  // drive, list, filter, method group
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("NoactionRadioButton"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // to "переименовать"
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("TranslitCheckBox"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        for (int i = 0; i < 3; ++i) {  // numbers, where, start
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("StartButton"));
        test::DialogAnswerer answerer({"OK", "OK"});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->runGoing(), 10000);
        QCOMPARE(answerer.texts.size(), 2u);
        QCOMPARE(files()->names(), (Names{"foto-1.jpg", "foto-2.jpg"}));
        QCOMPARE(test::readFile(m_root->pathOf("Альбом/foto-2.jpg")), std::string("two"));
    }
};

int main(int argc, char** argv) {
    ui::Application application(argc, argv);
    FolderViewsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "folder_views_test.moc"
