/*
 * Drives the real main window with simulated clicks and keys over a scratch folder, and checks its
 * layout, start state, focus walk, links, dialogs and whole rename runs. Before a test, init
 * builds a fresh folder and a window on it; afterwards cleanup destroys the window, then the
 * folder. Widgets are reached by object name through the window, and their rectangles are compared
 * in window coordinates. A run goes on after the click that starts it, so the tests set up a
 * DialogAnswerer first, click, and then wait until runGoing() turns false before they look at
 * dialog texts and files. Tests of slowed runs use a folder and window of their own, with file
 * calls that go through SlowCalls.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QtTest>

#include <thread>

#include "core/run/batch_run.h"
#include "core/run/batch_texts.h"
#include "platform/posix/file_functions_posix.h"
#include "scratch_folder.h"
#include "scratch_user_folders.h"
#include "slow_calls.h"
#include "ui/directory_list_box.h"
#include "ui/file_list_box.h"
#include "ui/footer_settings.h"
#include "ui/program_icon.h"
#include "window_test_support.h"

using namespace plitvane;
using plitvane::test::inWindow;

namespace {}  // namespace

// QtTest calls the private slots as tests, apart from init and cleanup, which it runs around each
// of them, and slots whose names end in _data, which supply the rows for the slot of the same name
// without that ending. QFETCH finds a value by its column's name and type, so both must match the
// addColumn call.
class MainWindowTest : public QObject {
    Q_OBJECT

  private:
    // The declaration order matters where cleanup has not run: members are destroyed in reverse,
    // so the window goes before the opener that it uses and the folder that it shows.
    std::unique_ptr<test::ScratchFolder> m_folder;
    // One opener serves all tests: the window calls this very object, so a test can read `opened`
    // or set `fails` after the window was made.
    test::FakeUrlOpener m_opener;
    std::unique_ptr<ui::MainWindow> m_window;

    // A window over `count` files "Файл 10.txt"... whose renames are slowed by `calls`, set to
    // rename with transliteration.
    std::unique_ptr<ui::MainWindow> slowRenamingWindow(test::ScratchFolder& folder, int count,
                                                       test::SlowCalls& calls) {
        // Numbers from 10 keep two digits for up to 90 files, so the order by name is also the
        // order by number: 30 files run from 10 to 39. Each file holds its number, which still
        // tells it apart once it is renamed.
        for (int i = 10; i < 10 + count; ++i) {
            folder.write("Файл " + std::to_string(i) + ".txt", std::to_string(i));
        }
        // The factory keeps a reference to `calls`, so the caller's SlowCalls must outlive the
        // window. The tests declare it before the window for that reason.
        auto window = std::make_unique<ui::MainWindow>(m_opener, folder.path(), [&calls] {
            return std::make_unique<PosixFileFunctions>(calls);
        });
        window->show();
        // QVERIFY leaves its function with a bare return, which does not compile in one that
        // returns a value; the lambda takes that return. A failure is still recorded, but the
        // set-up goes on and the window is returned.
        [&] { QVERIFY(QTest::qWaitForWindowExposed(window.get())); }();
        window->control<QRadioButton>("RenamingRadioButton")->setChecked(true);
        window->control<QCheckBox>("TranslitCheckBox")->setChecked(true);
        return window;
    }

    // A failed QVERIFY returns from this helper only, not from its caller. That does no harm in
    // init, where the call comes last.
    void openWindow() {
        m_window = std::make_unique<ui::MainWindow>(m_opener, m_folder->path());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

  private slots:
    // Three files and one folder. Two of the file names change under transliteration and `readme`
    // does not, so a run over this folder has both names to change and a name to leave.
    void init() {
        m_folder = std::make_unique<test::ScratchFolder>();
        m_folder->write("Красивая картинка.jpg", "picture");
        m_folder->write("Семья.jpg", "family");
        m_folder->write("readme", "text");
        m_folder->makeFolder("Фото");
        // The opener outlives the single test, so addresses opened by an earlier one must be
        // dropped here.
        m_opener.opened.clear();
        openWindow();
    }

    // The window goes first, while the folder that it shows still exists.
    void cleanup() {
        m_window.reset();
        m_folder.reset();
    }

    // The geometry rows and the resize test count from this size: the bands add up to 65 + 414 +
    // 50 = 529 in height, and the columns to 300 + 3 + 398 + 270 = 971 in width.
    void opensAtTheDesignClientSizeWithTheTitles() {
        QCOMPARE(m_window->size(), QSize(971, 529));
        QCOMPARE(m_window->windowTitle(), QString("Ombrisk Plitvane"));
    }

    // The program's own icon is built in at the sizes that title bars and task bars draw.
    void theProgramIconIsBuiltIn() {
        const QList<QSize> sizes = ui::programIcon().availableSizes();
        for (const int size : {16, 32, 48, 256}) {
            QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
        }
        // A size in the list says only that the icon offers it; asking for a pixmap shows that one
        // can really be drawn.
        QVERIFY(!ui::programIcon().pixmap(16).isNull());
    }

    // Rectangles are in window coordinates, whatever panel a control lies in. A width of -1 marks
    // a label whose size depends on the font, so only its top left corner is compared.
    void geometry_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("header band") << "Panel9" << QRect(0, 0, 971, 65);
        QTest::newRow("footer band") << "Panel8" << QRect(0, 479, 971, 50);
        QTest::newRow("work area") << "Panel7" << QRect(0, 65, 971, 414);
        QTest::newRow("title") << "Label7" << QRect(8, 20, -1, -1);
        QTest::newRow("source column") << "Panel1" << QRect(0, 65, 300, 414);
        QTest::newRow("splitter") << "Splitter1" << QRect(300, 65, 3, 414);
        QTest::newRow("file column") << "Panel2" << QRect(303, 65, 398, 414);
        QTest::newRow("options column") << "Panel10" << QRect(701, 65, 270, 414);
        QTest::newRow("directory tree") << "DirectoryListBox" << QRect(5, 110, 290, 334);
        QTest::newRow("drive selector") << "DriveComboBox" << QRect(5, 450, 145, 19);
        QTest::newRow("file list") << "FileListBox" << QRect(308, 110, 388, 334);
        QTest::newRow("filter selector") << "FilterComboBox" << QRect(308, 448, 388, 21);
        QTest::newRow("start button") << "StartButton" << QRect(706, 433, 257, 41);
        QTest::newRow("method group") << "Panel13" << QRect(706, 110, 129, 73);
        QTest::newRow("translit box") << "TranslitCheckBox" << QRect(842, 126, 105, 17);
        QTest::newRow("where box") << "WhereCheckBox" << QRect(762, 195, 25, 17);
        QTest::newRow("footer caption") << "Label11" << QRect(8, 487, 153, 34);
        QTest::newRow("advertisement") << "Label12" << QRect(161, 487, 551, 34);
        QTest::newRow("footer links") << "Panel14" << QRect(712, 487, 251, 34);
    }

    void geometry() {
        QFETCH(QString, name);
        QFETCH(QRect, expected);
        // The bytes that toUtf8 returns live until the end of this whole expression, so the
        // pointer into them is valid during the call. Kept in a variable for later, it would
        // dangle.
        const QRect actual = inWindow(m_window->control(name.toUtf8().constData()));
        if (expected.width() < 0) {
            QCOMPARE(actual.topLeft(), expected.topLeft());  // sized to its text
        } else {
            QCOMPARE(actual, expected);
        }
    }

    void resizingChangesOnlyTheFileColumnAndTheWorkArea_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("wider and taller") << QSize(1200, 700);
        QTest::newRow("narrower and lower") << QSize(800, 400);
    }

    void resizingChangesOnlyTheFileColumnAndTheWorkArea() {
        QFETCH(QSize, size);
        m_window->resize(size);
        // The window system may settle the size a little later, so the test waits for it before it
        // measures anything inside.
        QTRY_COMPARE(m_window->size(), size);
        // Both differences are signed. At 1200 x 700 they are 229 and 171, so the file column must
        // be 627 wide; at 800 x 400 they are -171 and -129, which makes it 227 wide and the list
        // 205 high.
        const int extraWidth = size.width() - 971;
        const int extraHeight = size.height() - 529;
        QCOMPARE(inWindow(m_window->control("Panel9")).height(), 65);
        QCOMPARE(inWindow(m_window->control("Panel8")).height(), 50);
        QCOMPARE(inWindow(m_window->control("Panel1")).width(), 300);
        QCOMPARE(inWindow(m_window->control("Panel10")).width(), 270);
        QCOMPARE(inWindow(m_window->control("Panel2")).width(), 398 + extraWidth);
        QCOMPARE(inWindow(m_window->control("FileListBox")),
                 QRect(308, 110, 388 + extraWidth, 334 + extraHeight));
        QCOMPARE(inWindow(m_window->control("DirectoryListBox")).height(), 334 + extraHeight);
        QCOMPARE(inWindow(m_window->control("StartButton")).size(), QSize(257, 41));
        QCOMPARE(m_window->control("FilterComboBox")->width(),
                 m_window->control("FileListBox")->width());
    }

    void startState() {
        QVERIFY(m_window->control<QRadioButton>("NoactionRadioButton")->isChecked());
        QVERIFY(!m_window->control<QRadioButton>("RenamingRadioButton")->isChecked());
        QVERIFY(!m_window->control<QRadioButton>("CopyRadioButton")->isChecked());
        for (const char* box : {"TranslitCheckBox", "NumbersCheckBox", "WhereCheckBox"}) {
            QVERIFY2(!m_window->control<QCheckBox>(box)->isChecked(), box);
        }
        // Hidden and disabled are checked apart, since a widget can be one without the other.
        for (const char* view : {"WhereDirectoryListBox", "WhereDriveComboBox"}) {
            QVERIFY2(!m_window->control(view)->isVisible(), view);
            QVERIFY2(!m_window->control(view)->isEnabled(), view);
        }
        auto* start = m_window->control<QPushButton>("StartButton");
        QVERIFY(start->isEnabled());
        QCOMPARE(start->text(), QString("Поехали!"));
        QCOMPARE(m_window->control("TranslitCheckBox")->toolTip(),
                 QString("Красивая картинка.jpg > krasivaya-kartinka.jpg"));
        QCOMPARE(m_window->control<QComboBox>("FilterComboBox")->currentText(),
                 QString("Все файлы (*.*)"));
        // The folder holds three files and the sub-folder Фото; the sub-folder is not counted as a
        // list item.
        QCOMPARE(m_window->GetListCount(), 3);
        QCOMPARE(m_window->GetSourceDir(), m_folder->path());
    }

    // The last entry repeats the first, which shows that the walk wraps round. The method group
    // takes one stop, at its checked button, so the other two radio buttons are missing from both
    // rows.
    void tabOrder_data() {
        QTest::addColumn<bool>("destination");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("destination off")
            << false << QStringList{"DirectoryListBox", "DriveComboBox",       "FileListBox",
                                    "FilterComboBox",   "NoactionRadioButton", "TranslitCheckBox",
                                    "NumbersCheckBox",  "WhereCheckBox",       "StartButton",
                                    "DirectoryListBox"};
        QTest::newRow("destination on")
            << true
            << QStringList{"DirectoryListBox",      "DriveComboBox",      "FileListBox",
                           "FilterComboBox",        "WhereDriveComboBox", "NoactionRadioButton",
                           "TranslitCheckBox",      "NumbersCheckBox",    "WhereCheckBox",
                           "WhereDirectoryListBox", "StartButton",        "DirectoryListBox"};
    }

    void tabOrder() {
        QFETCH(bool, destination);
        QFETCH(QStringList, order);
        m_window->activateWindow();
        // QApplication::focusWidget() is null while none of the program's windows has the focus,
        // and the walk below dereferences it.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        if (destination) {
            // Switched on before the walk starts, because the destination views take part in the
            // walk only while they are shown and enabled.
            m_window->control<QCheckBox>("WhereCheckBox")->click();
        }
        m_window->control("DirectoryListBox")->setFocus();
        QStringList walked{QApplication::focusWidget()->objectName()};
        // The starting widget is in the list already, so ten expected names take nine presses of
        // Tab. Each key goes to the widget that holds the focus at that moment, as a real key
        // would.
        for (int i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(walked, order);
    }

    void focusStartsOnTheSourceTree() {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // The focus can arrive some events after the window becomes active, hence the retry.
        QTRY_COMPARE(QApplication::focusWidget(), m_window->control("DirectoryListBox"));
    }

    // An arrow key in the group both moves the focus and checks the button it reaches. Down from
    // "nothing" comes to rename, then copy, then "nothing" again; Up from there goes back to copy,
    // and the window's own action mode must agree with the button.
    void methodGroupArrowsWalkRenameCopyNothing() {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        auto* nothing = m_window->control<QRadioButton>("NoactionRadioButton");
        nothing->setFocus();
        QStringList selected;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            selected << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(selected,
                 (QStringList{"RenamingRadioButton", "CopyRadioButton", "NoactionRadioButton"}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QVERIFY(m_window->control<QRadioButton>("CopyRadioButton")->isChecked());
        QCOMPARE(m_window->GetActionMode(), ActionMode::Copy);
    }

    void destinationSwitchShowsAndHidesTheDestinationViews() {
        auto* where = m_window->control<QCheckBox>("WhereCheckBox");
        where->click();
        QVERIFY(m_window->control("WhereDirectoryListBox")->isVisible());
        QVERIFY(m_window->control("WhereDriveComboBox")->isEnabled());
        QCOMPARE(inWindow(m_window->control("WhereDirectoryListBox")),
                 QRect(706, 226, 260, 181));  // the history link stands below it
        // With no destination picked yet, the destination tree stands at the source folder.
        QCOMPARE(m_window->GetWhereDir(), m_folder->path());
        where->click();
        QVERIFY(!m_window->control("WhereDirectoryListBox")->isVisible());
        QVERIFY(!m_window->control("WhereDriveComboBox")->isEnabled());
    }

    // However narrow the window, the advertisement's text stops short of the maker's name.
    void theAdvertisementStopsShortOfTheMakersName() {
        for (const int width : {971, 800, 700}) {
            m_window->resize(width, m_window->height());
            // Lets the layout take in the new width before positions are read; without it the
            // labels could still stand where the previous width put them.
            QCoreApplication::processEvents();
            auto* promo = m_window->control<QLabel>("Label12");
            // The right edge of the contents is what counts here, not the label's own edge, as the
            // label's margins may reach further. Both points are mapped to the window, so that
            // they can be compared whatever the labels' parents are.
            const int textRight =
                promo->mapTo(m_window.get(), promo->contentsRect().topRight()).x();
            const int makerLeft = m_window->control("Label9")->mapTo(m_window.get(), QPoint()).x();
            QVERIFY2(textRight + 4 <= makerLeft,
                     qPrintable(QString("%1: %2 %3").arg(width).arg(textRight).arg(makerLeft)));
        }
    }

    // The label Label12 is 551 x 34, so (540, 30) lies near its bottom right corner: the whole
    // area answers a click, not only the text. The rows with an empty list are labels that must
    // open nothing.
    void footerClicksOpenTheirAddressOnce_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QPoint>("at");  // relative to the label; (-1, -1) for its centre
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("web link") << "Label8" << QPoint(-1, -1) << QStringList{ui::kSiteAddress};
        QTest::newRow("mail link") << "Label10" << QPoint(-1, -1) << QStringList{ui::kMailAddress};
        QTest::newRow("advertisement, blank part")
            << "Label12" << QPoint(540, 30) << QStringList{ui::kServiceAddress};
        QTest::newRow("caption") << "Label11" << QPoint(-1, -1) << QStringList{};
        QTest::newRow("credit") << "Label9" << QPoint(-1, -1) << QStringList{};
    }

    void footerClicksOpenTheirAddressOnce() {
        QFETCH(QString, label);
        QFETCH(QPoint, at);
        QFETCH(QStringList, opened);
        QWidget* widget = m_window->control(label.toUtf8().constData());
        // A negative x alone stands for the centre, which is taken from the widget's size at the
        // time of the test.
        const QPoint where = at.x() < 0 ? widget->rect().center() : at;
        QTest::mouseClick(widget, Qt::LeftButton, {}, where);
        QStringList actual;
        for (const std::string& address : m_opener.opened) {
            actual << QString::fromStdString(address);
        }
        // Whole lists are compared, so an address opened twice fails as surely as one not opened.
        QCOMPARE(actual, opened);
        // These labels stay out of the keyboard's focus walk, on which the tabOrder rows rely.
        QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
    }

    // The preview shows the plan that the run would carry out, row by row, with a sign and a
    // tooltip for every state that is not ok and a line that counts them; it follows the
    // choices, and without a method or an action the list is plain again.
    // A long name is cut in the middle in both columns and shown whole in its tooltip; the
    // counts line shortens to the rows' signs where its words do not fit, never cutting one.
    void longNamesAndCountsAreNeverCutMidWord() {
        // A folder of its own, because the expected counts hold for exactly these two files, both
        // of which get a new name.
        test::ScratchFolder folder;
        const std::string longName =
            "Очень длинное название файла с фотографиями из отпуска "
            "на море в две тысячи двадцать шестом году.jpg";
        folder.write(longName, "photo");
        folder.write("Ёлка.txt", "tree");
        ui::MainWindow window(m_opener, folder.path());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.control<QRadioButton>("RenamingRadioButton")->setChecked(true);
        window.control<QCheckBox>("TranslitCheckBox")->setChecked(true);
        auto* files = window.control<ui::FileListBox>("FileListBox");
        // The plan is made some time after the choices are set; until it is there, the new names
        // and the counts line cannot be checked.
        QTRY_VERIFY(files->namesModel().plan() != nullptr);

        // A position in names() is also the row in the model, so the index can be built from it
        // without relying on how the list sorts.
        const auto at = std::find(files->names().begin(), files->names().end(), longName);
        const QModelIndex index =
            files->model()->index(static_cast<int>(at - files->names().begin()), 0);
        const QPoint inRow = files->visualRect(index).center();
        // Item views take tooltip events at their viewport, so the event carries a point in
        // viewport coordinates, with its global twin for placing the tip.
        QHelpEvent help(QEvent::ToolTip, inRow, files->viewport()->mapToGlobal(inRow));
        QApplication::sendEvent(files->viewport(), &help);
        // The tooltip has two lines: the old name in full, then an arrow and the new name as the
        // model gives it.
        QTRY_COMPARE(QToolTip::text(), QString::fromStdString(longName) + "\n→ " +
                                           index.data(ui::FileNamesModel::kNewNameRole).toString());

        const QString words("будет переименовано 2 · спросит 0 · конфликтов 0 · пропущено 0");
        QCOMPARE(files->countsLine().text(), words);
        // The tooltip stands in for words that were cut. At full width nothing is missing, so it
        // must be empty.
        QVERIFY(files->countsLine().toolTip().isEmpty());
        // Narrower, the counts that are 0 go first; then the words give way to the signs.
        for (const auto& [width, shown] : {std::pair{180, QString("будет переименовано 2")},
                                           std::pair{70, QString("2 · ?0 · ✗0 · –0")}}) {
            // The list is resized directly, not through the window, and the line must fit itself
            // at once. Whatever it shows, its tooltip and previewCounts() keep the full words.
            files->resize(width, files->height());
            QCOMPARE(files->countsLine().text(), shown);
            QCOMPARE(files->countsLine().toolTip(), words);
            QCOMPARE(files->previewCounts(), words);
        }
    }

    // The tree and the list show a frame while they have the focus.
    void listsShowWhenTheyHaveTheFocus() {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        for (const char* name : {"FileListBox", "DirectoryListBox"}) {
            auto* view = m_window->control<QAbstractItemView>(name);
            // The focus is first put elsewhere, so the first picture surely shows the view without
            // it, even if the view had it from the start.
            m_window->control("StartButton")->setFocus();
            QTRY_VERIFY(!view->hasFocus());
            const QImage without = view->viewport()->grab().toImage();
            view->setFocus();
            QTRY_VERIFY(view->hasFocus());
            const QImage with = view->viewport()->grab().toImage();
            // The point at the right edge, halfway down, lies on a frame drawn round the viewport,
            // so the focus must change its colour.
            const QPoint corner(view->viewport()->width() - 1, view->viewport()->height() / 2);
            QVERIFY2(with.pixel(corner) != without.pixel(corner), name);
        }
    }

    // A link that the desktop cannot open is shown in a message, address and all.
    void aLinkThatCannotBeOpenedIsShown() {
        m_opener.fails = true;
        test::DialogAnswerer answerer({"OK"});
        QTest::mouseClick(m_window->control("Label10"), Qt::LeftButton);
        QCOMPARE(answerer.texts.size(), 1u);
        QVERIFY(answerer.texts[0].contains(ui::kMailAddress));
        // Put back because later tests share the opener, and init clears its list of addresses but
        // not this flag.
        m_opener.fails = false;
    }

    // A new filter shows its list from the top, wherever the old one was scrolled to.
    void aNewListIsShownFromTheTop() {
        // Enough rows to need scrolling. Numbers from 1000 to 1299 all have four digits, so the
        // names sort by number.
        for (int i = 0; i < 300; ++i) {
            m_folder->write("Файл " + std::to_string(1000 + i) + ".jpg", "x");
        }
        // Reads the folder at once instead of waiting for the watch to notice the files.
        m_window->RefreshFileList();
        auto* files = m_window->control<ui::FileListBox>("FileListBox");
        files->scrollToBottom();
        // Without this the test would prove nothing: a list that was never scrolled is at 0
        // anyway.
        QVERIFY(files->verticalScrollBar()->value() > 0);
        m_window->control<QComboBox>("FilterComboBox")->setCurrentIndex(1);  // pictures
        QCOMPARE(files->verticalScrollBar()->value(), 0);
    }

    // Dialogs take the window's font, and are at least as wide as their title.
    void dialogsTakeTheWindowsFontAndTheirTitlesWidth() {
        // The text is very short on purpose, so that the width must come from the title and not
        // from the message.
        ui::MessageDialog dialog(m_window.get(), "Да", DialogKind::Confirmation, kOkCancelButtons);
        dialog.adjustSize();
        QCOMPARE(dialog.font(), m_window->font());
        const QString title = "Confirm — " + QGuiApplication::applicationDisplayName();
        // The title is measured in the application's font, as it is drawn in the title bar and not
        // in the dialog's own font.
        QVERIFY(dialog.width() > QFontMetrics(QGuiApplication::font()).horizontalAdvance(title));
    }

    // Enter and leave are sent by hand, so the test does not depend on where the real pointer is.
    // After 300 ms the hint must not show yet; then it has up to another second to appear.
    void theHintShowsAfterHalfASecondOfRest() {
        auto* box = m_window->control("TranslitCheckBox");
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(box, &enter);
        QTest::qWait(300);
        QVERIFY(!QToolTip::isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 1000);
        QCOMPARE(QToolTip::text(), QString("Красивая картинка.jpg > krasivaya-kartinka.jpg"));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(box, &leave);
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    void linksLookLikeLinksAndDoNotOverlap() {
        auto* site = m_window->control<QLabel>("Label8");
        auto* mail = m_window->control<QLabel>("Label10");
        QVERIFY(site->font().underline());
        QCOMPARE(site->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(site->cursor().shape(), Qt::PointingHandCursor);
        // The advertisement opens an address when clicked, like the links, but keeps the plain
        // arrow.
        QCOMPARE(m_window->control("Label12")->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(mail->x() >= 64);
        QVERIFY(mail->x() > site->geometry().right());
    }

    // The whole road: options picked, start pressed, the real dialogs answered, files renamed
    // and the list read again.
    void wholeRunThroughTheWindow() {
        // This file takes the name that "Красивая картинка.jpg" would get, so the run has to ask.
        // Of the four files listed, this one and `readme` keep their names, which leaves two to
        // rename.
        m_folder->write("krasivaya-kartinka.jpg", "old");
        // The list must hold the added file before the start, because the run plans from the list.
        m_window->RefreshFileList();
        m_window->control<QRadioButton>("RenamingRadioButton")->setChecked(true);
        m_window->control<QCheckBox>("TranslitCheckBox")->setChecked(true);
        auto* start = m_window->control<QPushButton>("StartButton");
        QStringList captions;  // the start button as each dialog shows
        // The answers are used up in the order of the dialogs: the start is confirmed, the
        // overwriting refused for all files, the result dismissed. It must exist before the click,
        // since the first dialog opens during it. The callback notes the start button's state
        // while each dialog is up.
        test::DialogAnswerer answerer({"OK", "N&o to All", "OK"}, [&] {
            captions << start->text() + (start->isEnabled() ? "" : " (disabled)");
        });
        QTest::mouseClick(m_window->control("StartButton"), Qt::LeftButton);
        // A retrying check runs the event loop while it waits, which lets the run go on and its
        // dialogs open and be answered.
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->runGoing(), 10000);
        QCOMPARE(answerer.texts.size(), 3u);
        // The messages name the folder by the last part of its path only.
        const QString folderName =
            "«" + QString::fromStdString(m_folder->path()).section('/', -1) + "»";
        QCOMPARE(
            answerer.texts[0],
            "\n\n\nНачинаем? :)\n\n\nПереименовать 2 файла (из 4 в списке) в " + folderName + "\n");
        QCOMPARE(answerer.texts[1],
                 QString("Файлов krasivaya-kartinka.jpg существует. Перезаписать?\n"));
        // One file done, three skipped: two whose names do not change and one kept by the answer.
        // The skipped ones are listed in list order, each with its reason.
        QCOMPARE(answerer.texts[2],
                 "\nОбработка файлов закончена :)\n\nПереименование в " + folderName +
                     "\nГотово: 1, пропущено: 3, ошибок: 0.\n"
                     "\nkrasivaya-kartinka.jpg → krasivaya-kartinka.jpg: имя не меняется"
                     "\nreadme → readme: имя не меняется"
                     "\nКрасивая картинка.jpg → krasivaya-kartinka.jpg: файл с этим именем не "
                     "заменён, по ответу");
        // The button counts files as they are reached. The question belongs to the third file in
        // the list, after the two whose names stay, so it reads 3 of 4; at the last message it
        // reads 4 of 4.
        QCOMPARE(captions,
                 (QStringList{"Поехали! (disabled)", "3 из 4 (disabled)", "4 из 4 (disabled)"}));
        // The contents show which file is which: the refused overwrite left both "old" and
        // "picture" in place, and only the family photo was renamed.
        QCOMPARE(m_folder->contents(),
                 (std::map<std::string, std::string>{{"Красивая картинка.jpg", "picture"},
                                                     {"krasivaya-kartinka.jpg", "old"},
                                                     {"semya.jpg", "family"},
                                                     {"readme", "text"},
                                                     {"Фото", "<folder>"}}));
        auto* files = m_window->control<ui::FileListBox>("FileListBox");
        QCOMPARE(files->names(), (std::vector<std::string>{"krasivaya-kartinka.jpg", "readme",
                                                           "semya.jpg", "Красивая картинка.jpg"}));
        QCOMPARE(m_window->control<QPushButton>("StartButton")->text(), QString("Поехали!"));
        QVERIFY(m_window->control("StartButton")->isEnabled());
    }

    // The run plans from the list's reading, as its preview does. A file made at a new name
    // since that reading, before the folder's watch told of it, is asked about all the same
    // when the run comes to it, and kept on a no.
    void aFileMadeAtANewNameSinceTheListWasReadIsAskedAbout() {
        m_window->control<QRadioButton>("RenamingRadioButton")->setChecked(true);
        m_window->control<QCheckBox>("TranslitCheckBox")->setChecked(true);
        // Written after the list was read, with no refresh and no turn of the event loop before
        // the click, so the list does not know this name when the run is planned.
        m_folder->write("semya.jpg", "made since");
        test::DialogAnswerer answerer({"OK", "N&o to All", "OK"});
        QTest::mouseClick(m_window->control("StartButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->runGoing(), 10000);
        QCOMPARE(answerer.texts.size(), 3u);
        QCOMPARE(answerer.texts[1], QString("Файлов semya.jpg существует. Перезаписать?\n"));
        QVERIFY2(answerer.texts[2].contains(
                     "Семья.jpg → semya.jpg: файл с этим именем не заменён, по ответу"),
                 qPrintable(answerer.texts[2]));
        // "No" protects the newcomer and leaves the photo under its old name, while the picture,
        // which met no other file, is renamed as planned.
        QCOMPARE(m_folder->contents(),
                 (std::map<std::string, std::string>{{"krasivaya-kartinka.jpg", "picture"},
                                                     {"Семья.jpg", "family"},
                                                     {"semya.jpg", "made since"},
                                                     {"readme", "text"},
                                                     {"Фото", "<folder>"}}));
    }

    // The window opens within the screen's free area, and every control stands inside it
    // without overlapping the columns; it cannot be made smaller than that.
    void fitsTheScreen() {
        const QRect available = m_window->screen()->availableGeometry();
        QVERIFY(m_window->width() <= available.width());
        QVERIFY(m_window->height() <= available.height());
        // Where the screen is too small for all of it, the window scrolls to each control.
        auto* scroller = m_window->findChild<QScrollArea*>("ContentScroller");
        QVERIFY(scroller != nullptr);
        for (const char* name :
             {"StartButton", "FileListBox", "DirectoryListBox", "FilterComboBox", "NumbersCheckBox",
              "CopyRadioButton", "WhereCheckBox", "DriveComboBox"}) {
            // Margins of 0 scroll just far enough to show the control; where it is visible
            // already, nothing moves.
            scroller->ensureWidgetVisible(m_window->control(name), 0, 0);
            QVERIFY2(m_window->rect().contains(inWindow(m_window->control(name))), name);
        }
        QVERIFY(inWindow(m_window->control("Panel2")).width() > 0);
        // Far below what the contents need, so the window must come back to its minimum width.
        // That minimum may be at most 800, the width to which the resize test also shrinks it.
        m_window->resize(200, 150);
        QTRY_VERIFY(m_window->width() >= m_window->minimumSizeHint().width());
        QVERIFY(m_window->minimumSizeHint().width() <= 800);
        QVERIFY(inWindow(m_window->control("Panel10")).left() >=
                inWindow(m_window->control("Panel2")).right());
        QVERIFY(inWindow(m_window->control("FileListBox")).width() > 0);
    }

    // The close box during a run asks whether to stop; the run waits meanwhile. Yes: the file
    // under way finishes, the rest is left as it was, the last message tells so, and the
    // window closes once it is dismissed. The window repaints throughout.
    void theCloseBoxStopsARunAfterItsCurrentFile() {
        // The order of these three matters: the window is destroyed first, then the slowed calls
        // that it uses, then the folder.
        test::ScratchFolder folder;
        test::SlowCalls calls;
        const auto opened = slowRenamingWindow(folder, 30, calls);
        ui::MainWindow& window = *opened;
        auto* start = window.control<QPushButton>("StartButton");
        test::DialogAnswerer answerer({"OK", "&Yes", "OK"});
        QTest::mouseClick(start, Qt::LeftButton);
        QVERIFY(window.runGoing());
        // Waits until the button counts files, so the close comes in the middle of the run and not
        // before its first file.
        QTRY_VERIFY_WITH_TIMEOUT(start->text().contains(" из 30"), 5000);
        QVERIFY(!window.control("Panel12")->isEnabled());  // the choices take no input
        // This does not close the window at once: it brings up the question, and the window goes
        // only when the run has stopped and the last message is dismissed. Hence the two waits
        // that follow.
        window.close();
        QTRY_VERIFY_WITH_TIMEOUT(!window.runGoing(), 10000);
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(answerer.texts.size(), 3u);
        QCOMPARE(answerer.texts[1], QString("Остановить обработку после текущего файла?"));
        QVERIFY(answerer.texts[2].contains("Обработка остановлена."));
        test::checkStoppedHalfway(folder.contents(), 30);
    }

    // No to the question: the run goes on to its end.
    void escapeAsksAndNoGoesOn() {
        // The ten files are numbered from 10 to 19, so 19 is the last in the list; finding it
        // under its new name shows that the run went on to the end after the "no".
        test::ScratchFolder folder;
        test::SlowCalls calls;
        const auto opened = slowRenamingWindow(folder, 10, calls);
        ui::MainWindow& window = *opened;
        test::DialogAnswerer answerer({"OK", "&No", "OK"});
        QTest::mouseClick(window.control("StartButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(
            window.control<QPushButton>("StartButton")->text().contains(" из 10"), 5000);
        // Escape in the window asks the same question as the close box.
        QTest::keyClick(&window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!window.runGoing(), 10000);
        // Unlike after a "yes", the window stays open once the run is over.
        QVERIFY(window.isVisible());
        QCOMPARE(answerer.texts[1], QString("Остановить обработку после текущего файла?"));
        // Still ten entries, so no file was lost or left under two names by the pause for the
        // question.
        QCOMPARE(folder.contents().size(), 10u);
        QCOMPARE(folder.contents().count("fajl-19.txt"), 1u);
        // The choices, disabled for the length of the run, take input again.
        QVERIFY(window.control("Panel12")->isEnabled());
    }
};

// Supplies main() with a QApplication and runs the class's tests. The generated code is included
// after it because a Q_OBJECT class defined in a source file needs its meta-object code compiled
// in the same place.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
