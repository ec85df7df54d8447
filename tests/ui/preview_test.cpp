// The preview: the plan of the choices shown in the file list before the start, as the choices
// change, and made without holding the window.
#include <QCheckBox>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

#include <thread>

#include "core/run/batch_run.h"
#include "exif_photos.h"
#include "platform/posix/file_functions_posix.h"
#include "scratch_folder.h"
#include "scratch_mount.h"
#include "ui/directory_list_box.h"
#include "ui/file_list_box.h"
#include "ui/main_window.h"
#include "window_test_support.h"

using namespace plitvane;

namespace {

// The new name that the preview shows in `row` of the list.
QString newNameAt(const ui::FileListBox* files, int row) {
    return files->namesModel().index(row).data(ui::FileNamesModel::kNewNameRole).toString();
}

// The system's file layer, counting its readings of a target folder.
class CountingFiles : public PosixFileFunctions {
  public:
    explicit CountingFiles(int& readings) : m_readings(readings) {}
    Result<TargetFolder> readTargetFolder() override {
        ++m_readings;
        return PosixFileFunctions::readTargetFolder();
    }

  private:
    int& m_readings;
};

// The system's file layer, slow to open the folders: a preview that takes its time.
class SlowOpeningFiles : public PosixFileFunctions {
  public:
    FolderOpening openFolders(const std::string& source, const std::string& target) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return PosixFileFunctions::openFolders(source, target);
    }
};

}  // namespace

class PreviewTest : public QObject {
    Q_OBJECT

  private:
    test::FakeUrlOpener m_opener;

  private slots:
    // A destination where nothing can be written marks every row that would be moved or
    // copied as a failure, with the reason, before the start.
    void thePreviewMarksAnUnwritableDestination() {
        test::ScratchFolder folder;
        folder.write("Ёлка.txt", "tree");
        folder.write("Семья.jpg", "family");
        test::ScratchFolder destination;
        test::ScratchMount readOnly(test::ScratchMount::ReadOnlyBindOf{destination.path()});
        if (!readOnly.mounted()) {
            QSKIP(readOnly.why().c_str());
        }
        ui::MainWindow window(m_opener, folder.path());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.control<QRadioButton>("CopyRadioButton")->setChecked(true);
        window.control<QCheckBox>("TranslitCheckBox")->setChecked(true);
        window.control<QCheckBox>("WhereCheckBox")->click();
        window.control<ui::DirectoryListBox>("WhereDirectoryListBox")->setFolder(readOnly.path());
        auto* files = window.control<ui::FileListBox>("FileListBox");
        QTRY_COMPARE(files->previewCounts(),
                     QString("будет скопировано 0 · спросит 0 · конфликтов 2 · пропущено 0"));
        const auto& model = files->namesModel();
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row);
            QCOMPARE(index.data(ui::FileNamesModel::kStateRole).toInt(),
                     static_cast<int>(PlanState::Unwritable));
            QCOMPARE(index.data(Qt::ToolTipRole).toString(),
                     QString("в папке назначения нельзя создавать файлы: Файловая система только "
                             "для чтения"));
        }
    }

    void thePreviewShowsThePlan() {
        test::ScratchFolder folder;
        std::string tooLong;
        for (int i = 0; i < 127; ++i) {
            tooLong += "Щ";  // 381 bytes as "sch"
        }
        for (const std::string& name :
             {std::string("Елка.txt"), std::string("Ёлка.txt"), std::string("a-b.txt"),
              std::string("a b.txt"), std::string("!!!.txt"), std::string("---"),
              std::string("Папка.txt"), std::string("Щука.txt"), tooLong}) {
            folder.write(name, name);
        }
        folder.makeFolder("papka.txt");
        ui::MainWindow window(m_opener, folder.path());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* files = window.control<ui::FileListBox>("FileListBox");
        QVERIFY(files->namesModel().plan() == nullptr);
        window.control<QRadioButton>("RenamingRadioButton")->setChecked(true);
        QTest::qWait(50);
        QVERIFY(files->namesModel().plan() == nullptr);  // no action yet: the plain list
        window.control<QCheckBox>("TranslitCheckBox")->setChecked(true);
        QTRY_VERIFY(files->namesModel().plan() != nullptr);

        PosixFileFunctions layer;
        test::checkPreviewShowsThePlan(layer, folder.path(), *files);
        if (QTest::currentTestFailed()) {
            return;
        }
        const auto& model = files->namesModel();
        QCOMPARE(files->previewCounts(), QString("будет переименовано 2 · спросит 1 · "
                                                 "конфликтов 3 · пропущено 3"));
        const auto collided = std::find(files->names().begin(), files->names().end(), "Ёлка.txt");
        QVERIFY(model.index(static_cast<int>(collided - files->names().begin()))
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains("Елка.txt"));

        window.control<QRadioButton>("CopyRadioButton")->setChecked(true);
        QTRY_VERIFY(files->previewCounts().startsWith("будет скопировано"));
        window.control<QCheckBox>("TranslitCheckBox")->setChecked(false);
        QTRY_VERIFY(files->namesModel().plan() == nullptr);
        QCOMPARE(files->previewCounts(), QString());
    }

    // The scheme and style chosen in the menu beside the checkbox show in the preview at once,
    // are named where the names are, and go back to the defaults on request.
    void aSchemeChosenBesideTheCheckboxChangesThePreview() {
        test::ScratchFolder folder;
        folder.write("Юлия Щеглова.pdf", "passport");
        ui::MainWindow window(m_opener, folder.path());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* files = window.control<ui::FileListBox>("FileListBox");
        auto* box = window.control<QCheckBox>("TranslitCheckBox");
        window.control<QRadioButton>("RenamingRadioButton")->setChecked(true);
        box->setChecked(true);
        const QModelIndex row = files->namesModel().index(0);
        QTRY_COMPARE(row.data(ui::FileNamesModel::kNewNameRole).toString(),
                     QString("yuliya-scheglova.pdf"));
        auto* button = window.findChild<QToolButton*>("TranslitChoiceButton");
        QVERIFY(button != nullptr);
        QVERIFY(test::choose(button, "ICAO Doc 9303"));
        QVERIFY(test::choose(button, "как в имени"));
        QTRY_COMPARE(row.data(ui::FileNamesModel::kNewNameRole).toString(),
                     QString("Iuliia Shcheglova.pdf"));
        const QString note("ICAO Doc 9303 (загранпаспорта РФ с 2013 г.), как в имени");
        QVERIFY2(files->previewCounts().startsWith(note), qPrintable(files->previewCounts()));
        QCOMPARE(row.data(Qt::ToolTipRole).toString(), "Транслитерация: " + note);
        QCOMPARE(box->toolTip(), "Красивая картинка.jpg > Krasivaia kartinka.jpg (" + note + ")");
        QCOMPARE(window.GetTranslitChoice(), (TranslitChoice{SchemeId::Icao, TranslitStyle::Name}));

        QVERIFY(test::choose(button, "По умолчанию"));
        QTRY_COMPARE(row.data(ui::FileNamesModel::kNewNameRole).toString(),
                     QString("yuliya-scheglova.pdf"));
        QCOMPARE(box->toolTip(), QString("Красивая картинка.jpg > krasivaya-kartinka.jpg"));
        QVERIFY(row.data(Qt::ToolTipRole).toString().isEmpty());
    }

    // The order and the first number chosen beside the numbering checkbox reorder the list and
    // renumber the preview at once.
    void anOrderChosenBesideTheCheckboxReordersAndRenumbers() {
        test::ScratchFolder folder;
        folder.write("Фото 1.jpg", "three bytes more");
        folder.write("Фото 2.jpg", "small");
        ui::MainWindow window(m_opener, folder.path());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* files = window.control<ui::FileListBox>("FileListBox");
        window.control<QRadioButton>("RenamingRadioButton")->setChecked(true);
        window.control<QCheckBox>("NumbersCheckBox")->setChecked(true);
        QTRY_COMPARE(newNameAt(files, 0), QString("1 Фото 1.jpg"));
        auto* button = window.findChild<QToolButton*>("NumberingChoiceButton");
        QVERIFY(button != nullptr);
        QVERIFY(test::choose(button, "по размеру"));
        button->findChild<QSpinBox*>("NumberStartSpinBox")->setValue(7);
        QTRY_COMPARE(newNameAt(files, 0), QString("7 Фото 2.jpg"));
        QCOMPARE(newNameAt(files, 1), QString("8 Фото 1.jpg"));
        QVERIFY2(files->previewCounts().startsWith("по размеру, с 7"),
                 qPrintable(files->previewCounts()));
        QCOMPARE(window.control<QCheckBox>("NumbersCheckBox")->toolTip(),
                 QString("Нумерация: по размеру, с 7"));
    }

    // By date taken, the photos' EXIF dates make the order, not their names; a file without
    // one is placed by its time of change, and its row and the line under the list say so.
    void theOrderByDateTakenReadsThePhotosAndNamesTheUndated() {
        test::ScratchFolder folder;
        folder.write("Фото 1.jpg", test::jpegTakenAt("2021:05:01 12:00:00"));
        folder.write("Фото 2.jpg", test::jpegTakenAt("2019:05:01 12:00:00"));
        folder.write("Фото 3.jpg", test::jpegWithoutExif());  // changed now: after both
        ui::MainWindow window(m_opener, folder.path());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* files = window.control<ui::FileListBox>("FileListBox");
        window.control<QRadioButton>("RenamingRadioButton")->setChecked(true);
        window.control<QCheckBox>("NumbersCheckBox")->setChecked(true);
        auto* button = window.findChild<QToolButton*>("NumberingChoiceButton");
        QVERIFY(button != nullptr);
        QVERIFY(test::choose(button, "по дате съёмки"));
        QTRY_COMPARE(newNameAt(files, 0), QString("1 Фото 2.jpg"));
        QCOMPARE(newNameAt(files, 1), QString("2 Фото 1.jpg"));
        QCOMPARE(newNameAt(files, 2), QString("3 Фото 3.jpg"));
        QVERIFY2(files->previewCounts().startsWith("по дате съёмки (без даты: 1)"),
                 qPrintable(files->previewCounts()));
        QVERIFY(files->namesModel()
                    .index(2)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains("Нет даты съёмки: по дате изменения"));
        QVERIFY(files->namesModel().index(0).data(Qt::ToolTipRole).toString().isEmpty());
    }

    // A change while a preview is being made: the window stays responsive, and what shows in
    // the end is the plan of the latest choices, not the older one.
    void aChangeDuringAPreviewWins() {
        test::ScratchFolder folder;
        folder.write("Щука.txt", "pike");
        ui::MainWindow window(m_opener, folder.path(),
                              [] { return std::make_unique<SlowOpeningFiles>(); });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* files = window.control<ui::FileListBox>("FileListBox");
        window.control<QRadioButton>("RenamingRadioButton")->setChecked(true);
        window.control<QCheckBox>("TranslitCheckBox")->setChecked(true);
        QTest::qWait(100);  // the first plan is being made
        QVERIFY(files->namesModel().plan() == nullptr);
        window.control<QCheckBox>("NumbersCheckBox")->setChecked(true);
        QTRY_VERIFY_WITH_TIMEOUT(files->namesModel().plan() != nullptr, 3000);
        QTRY_COMPARE_WITH_TIMEOUT(
            files->namesModel().index(0).data(ui::FileNamesModel::kNewNameRole).toString(),
            QString("1-schuka.txt"), 3000);
        QTest::qWait(400);  // nothing older comes after it
        QCOMPARE(files->namesModel().index(0).data(ui::FileNamesModel::kNewNameRole).toString(),
                 QString("1-schuka.txt"));
    }

    // The preview of a run within the listed folder plans from the list's own reading of it;
    // only another target folder is read for it.
    void thePreviewReadsOnlyAnotherTarget() {
        int readings = 0;
        test::ScratchFolder folder;
        folder.write("Семья.jpg", "family");
        ui::MainWindow window(m_opener, folder.path(),
                              [&readings] { return std::make_unique<CountingFiles>(readings); });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* files = window.control<ui::FileListBox>("FileListBox");
        window.control<QRadioButton>("RenamingRadioButton")->setChecked(true);
        window.control<QCheckBox>("TranslitCheckBox")->setChecked(true);
        QTRY_VERIFY(files->namesModel().plan() != nullptr);
        QCOMPARE(readings, 0);
        test::ScratchFolder elsewhere;
        window.control<QCheckBox>("WhereCheckBox")->click();
        window.control<ui::DirectoryListBox>("WhereDirectoryListBox")->setFolder(elsewhere.path());
        QTRY_VERIFY(readings >= 1);
        QTRY_VERIFY2(files->previewCounts().startsWith("будет перемещено 1"),
                     qPrintable(files->previewCounts()));  // a rename elsewhere is a move
    }

    // Right after a run the same choices would process its results again (number the
    // numbered files): the line says that the list was just processed, until a choice changes.
    void afterARunTheLineSaysTheListWasJustProcessed() {
        test::ScratchFolder folder;
        folder.write("Фото 1.jpg", "one");
        folder.write("Фото 2.jpg", "two");
        ui::MainWindow window(m_opener, folder.path());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* files = window.control<ui::FileListBox>("FileListBox");
        window.control<QRadioButton>("RenamingRadioButton")->setChecked(true);
        window.control<QCheckBox>("NumbersCheckBox")->setChecked(true);
        QTRY_COMPARE(files->previewCounts(),
                     QString("будет переименовано 2 · спросит 0 · конфликтов 0 · пропущено 0"));
        test::DialogAnswerer answerer({"OK", "OK"});
        QTest::mouseClick(window.control("StartButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(answerer.texts.size() == 2 && !window.runGoing(), 10000);
        QCOMPARE(folder.contents(), (std::map<std::string, std::string>{{"1 Фото 1.jpg", "one"},
                                                                        {"2 Фото 2.jpg", "two"}}));
        QTRY_COMPARE(files->previewCounts(),
                     QString("Список только что обработан; снова: будет переименовано 2 · "
                             "спросит 0 · конфликтов 0 · пропущено 0"));
        window.control<QCheckBox>("TranslitCheckBox")->setChecked(true);
        QTRY_COMPARE(files->previewCounts(),
                     QString("будет переименовано 2 · спросит 0 · конфликтов 0 · пропущено 0"));
    }
};

QTEST_MAIN(PreviewTest)
#include "preview_test.moc"
