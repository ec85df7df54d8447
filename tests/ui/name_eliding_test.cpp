// Names cut to a column's width keep what tells the names of a series apart.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QtTest>

#include "ui/name_eliding.h"

using plitvane::ui::elideKeepingEnd;

// Widths are measured from sample texts in the application's font and not given in pixels, so the
// expectations hold whatever font the machine has.
class NameElidingTest : public QObject {
    Q_OBJECT

  private slots:
    void keepsTheEndThatTellsNamesApart_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fitting");  // the name's width is that of this text
        QTest::addColumn<QString>("kept");     // the end that stays whole
        QTest::addColumn<bool>("startCut");    // the start stays (first letter, then "…")
        // The second column lends its width and is not the expected result. Here 13 characters'
        // room for a name of 20 forces a cut, and the number with its extension must survive it.
        QTest::newRow("number before the extension") << "Снимок экрана 11.png"
                                                     << "Снимок 11.png"
                                                     << "11.png" << true;
        QTest::newRow("one digit") << "Снимок экрана 1.png"
                                   << "Снимок 11.png"
                                   << "1.png" << true;
        QTest::newRow("no number: the extension") << "Очень длинное название файла.jpg"
                                                  << "Очень дл.jpg"
                                                  << ".jpg" << true;
        QTest::newRow("no extension: the number") << "Отчёт за квартал 2026"
                                                  << "Отчёт 2026"
                                                  << "2026" << true;
        // The number and extension take 34 characters against the room of "Снимок 1.png", 12
        // characters. Even the end has to be cut, so its last characters win over the first
        // letter.
        QTest::newRow("an end too long for the width: the start goes")
            << "Снимок 123456789012345678901234567890.png"
            << "Снимок 1.png"
            << "0.png" << false;
    }

    void keepsTheEndThatTellsNamesApart() {
        QFETCH(QString, name);
        QFETCH(QString, fitting);
        QFETCH(QString, kept);
        QFETCH(bool, startCut);
        const QFontMetrics metrics(QGuiApplication::font());
        const int width = metrics.horizontalAdvance(fitting);
        const QString shown = elideKeepingEnd(name, metrics, width);
        QVERIFY2(metrics.horizontalAdvance(shown) <= width, qPrintable(shown));
        QVERIFY2(shown.endsWith(kept), qPrintable(shown));
        QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
        // Compared with startCut and not just verified, so the last row also fails if the first
        // letter stays.
        QCOMPARE(shown.startsWith(name.left(1)), startCut);
    }

    // Two names of one series never look alike, and a name that fits is left whole.
    void namesOfASeriesStayApart() {
        const QFontMetrics metrics(QGuiApplication::font());
        // Room for two letters, the ellipsis and the longer of the two ends.
        const int width = metrics.horizontalAdvance("Сн…11.png");
        const QString one = elideKeepingEnd("Снимок 1.png", metrics, width);
        const QString eleven = elideKeepingEnd("Снимок 11.png", metrics, width);
        // The ellipsis is part of the check because "…11.png" also ends in "1.png"; with it, the
        // two results cannot be mistaken for each other. On failure the message adds what Qt's own
        // middle eliding gives.
        QVERIFY2(one.endsWith("…1.png") && eleven.endsWith("…11.png"),
                 qPrintable(one + " " + eleven + " " +
                            metrics.elidedText("Снимок 1.png", Qt::ElideMiddle, width) + " " +
                            metrics.elidedText("Снимок 11.png", Qt::ElideMiddle, width)));
        // The width equals the name's own exactly, so the limit itself counts as fitting.
        QCOMPARE(
            elideKeepingEnd("Снимок 1.png", metrics, metrics.horizontalAdvance("Снимок 1.png")),
            QString("Снимок 1.png"));
    }
};

// Supplies the application object that the font and its metrics need.
QTEST_MAIN(NameElidingTest)
#include "name_eliding_test.moc"
