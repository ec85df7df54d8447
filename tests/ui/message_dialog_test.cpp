/*
 * Puts the message dialog, the conversion of its text and the error box through Qt Test with real
 * windows. Where a test needs an answer, it queues a zero-delay timer before calling ask(), so
 * that the key press, click or close arrives while ask() is waiting in its event loop. Slots
 * ending in _data supply the rows for the slot of the same name. The file has its own main because
 * the last test needs ui::Application to carry an escaping exception to the error box.
 */
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextLayout>
#include <QtTest>

#include "core/run/batch_texts.h"
#include "ui/error_box.h"
#include "ui/message_dialog.h"

using namespace plitvane;
using ui::MessageDialog;

// QTest::addColumn and QFETCH carry values by metatype, so both types must be declared to Qt, at
// global scope and before their first use as a column.
Q_DECLARE_METATYPE(DialogButtons)
Q_DECLARE_METATYPE(DialogAnswer)

class MessageDialogTest : public QObject {
    Q_OBJECT

  private:
    // Captions keep their "&" mnemonic marks and the order of dialog.buttons(), so one comparison
    // checks order, wording and shortcuts together.
    static QStringList captions(const MessageDialog& dialog) {
        QStringList texts;
        for (const QPushButton* button : dialog.buttons()) {
            texts << button->text();
        }
        return texts;
    }

  private slots:
    void buttonsStandInOrder_data() {
        QTest::addColumn<DialogButtons>("buttons");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("defaultButton");
        QTest::addColumn<DialogAnswer>("escape");
        QTest::newRow("information") << kOkButtons << QStringList{"OK"} << "OK" << DialogAnswer::OK;
        QTest::newRow("start question")
            << kOkCancelButtons << QStringList{"OK", "Cancel"} << "OK" << DialogAnswer::Cancel;
        // This set has no Cancel button, so Escape answers No.
        QTest::newRow("overwrite question")
            << kOverwriteButtons << QStringList{"&Yes", "&No", "N&o to All", "Yes to &All"}
            << "&Yes" << DialogAnswer::No;
    }

    void buttonsStandInOrder() {
        QFETCH(DialogButtons, buttons);
        QFETCH(QStringList, captions);
        QFETCH(QString, defaultButton);
        QFETCH(DialogAnswer, escape);
        MessageDialog dialog(nullptr, "text", DialogKind::Confirmation, buttons);
        // The local variable made by QFETCH hides the method of the same name, hence this->.
        QCOMPARE(this->captions(dialog), captions);
        for (QPushButton* button : dialog.buttons()) {
            // Comparing both ways also fails when a second button claims to be the default, since
            // the captions within a row differ.
            QCOMPARE(button->isDefault(), button->text() == defaultButton);
        }

        // With the dialog as context object, the timer is dropped if the dialog is destroyed
        // before it fires.
        QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); });
        QCOMPARE(dialog.ask(), escape);

        MessageDialog entered(nullptr, "text", DialogKind::Confirmation, buttons);
        QTimer::singleShot(0, &entered, [&entered] { QTest::keyClick(&entered, Qt::Key_Return); });
        const DialogAnswer enterAnswer = entered.ask();
        // Maps the default caption to its answer: "OK" gives OK, anything else is taken as Yes. A
        // new row with another default button needs a case here.
        QCOMPARE(enterAnswer, defaultButton == "OK" ? DialogAnswer::OK : DialogAnswer::Yes);

        MessageDialog closed(nullptr, "text", DialogKind::Confirmation, buttons);
        QTimer::singleShot(0, &closed, [&closed] { closed.close(); });
        // Closing the window answers Cancel for every row, with or without a Cancel button. For
        // the overwrite question this differs from Escape, which answers No.
        QCOMPARE(closed.ask(), DialogAnswer::Cancel);
    }

    void eachButtonAnswersWithItsName() {
        // Indexes follow the caption order checked above: 2 is "N&o to All" and 3 is "Yes to
        // &All", so the two "all" answers stand in the reverse order of Yes and No.
        const std::pair<int, DialogAnswer> expected[] = {{0, DialogAnswer::Yes},
                                                         {1, DialogAnswer::No},
                                                         {2, DialogAnswer::NoToAll},
                                                         {3, DialogAnswer::YesToAll}};
        for (const auto& [index, answer] : expected) {
            MessageDialog dialog(nullptr, "x", DialogKind::Confirmation, kOverwriteButtons);
            // The init-capture copies index because a structured binding cannot be captured by its
            // plain name before C++20.
            QTimer::singleShot(0, &dialog, [&dialog, index = index] {
                dialog.buttons()[static_cast<std::size_t>(index)]->click();
            });
            QCOMPARE(dialog.ask(), answer);
        }
    }

    void titleAndTextFollowTheKind() {
        // Carriage returns are the line breaks of the incoming text; the label must show each of
        // them as a newline, including the leading and trailing ones.
        MessageDialog information(nullptr, "\rОбработка файлов закончена :)\r",
                                  DialogKind::Information, kOkButtons);
        QCOMPARE(information.windowTitle(), QString("Information"));
        auto* text = information.findChild<QLabel*>("MessageText");
        QCOMPARE(text->text(), QString("\nОбработка файлов закончена :)\n"));
        QVERIFY(text->wordWrap());
        // Wrapping starts at half the width of the whole primary screen, rounded down by the
        // integer division.
        QCOMPARE(text->maximumWidth(), QGuiApplication::primaryScreen()->geometry().width() / 2);
        MessageDialog confirmation(nullptr, "?", DialogKind::Confirmation, kOkCancelButtons);
        QCOMPARE(confirmation.windowTitle(), QString("Confirm"));
    }

    // The list after the details mark stays in the text while short; longer, all of it goes
    // into a scrolling area of its own. The text can be selected.
    void aLongListOfFilesScrollsApart_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("apart");
        QTest::newRow("no list") << 0 << false;
        // Twenty and twenty-one lines stand on either side of the limit, so moving it by one fails
        // a row.
        QTest::newRow("twenty lines stay in the text") << 20 << false;
        QTest::newRow("twenty-one go apart") << 21 << true;
        QTest::newRow("a thousand, all of them") << 1000 << true;
    }

    void aLongListOfFilesScrollsApart() {
        QFETCH(int, lines);
        QFETCH(bool, apart);
        std::string text = "\rОбработка файлов закончена :)\r\rГотово: 0.\r";
        QStringList expected;
        for (int i = 1; i <= lines; ++i) {
            // The mark precedes the first file and "\r" each later one. Two lines give the
            // summary, the mark, "файл 1: причина", "\r", "файл 2: причина"; zero lines give no
            // mark at all.
            text += (i == 1 ? std::string(1, kDetailsMark) : std::string("\r")) + "файл " +
                    std::to_string(i) + ": причина";
            expected << QString("файл %1: причина").arg(i);
        }
        MessageDialog dialog(nullptr, text, DialogKind::Information, kOkButtons);
        auto* label = dialog.findChild<QLabel*>("MessageText");
        QVERIFY(label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        auto* details = dialog.findChild<QPlainTextEdit*>("MessageDetails");
        // QCOMPARE leaves the test on failure, so details is not null in the branch below.
        QCOMPARE(details != nullptr, apart);
        const QString summary = "\nОбработка файлов закончена :)\n\nГотово: 0.\n";
        if (apart) {
            QCOMPARE(label->text(), summary);
            QCOMPARE(details->toPlainText(), expected.join('\n'));
            QVERIFY(details->isReadOnly());
        } else {
            // In the short form the mark turns into a newline. The summary already ends in one, so
            // a blank line separates it from the list.
            QCOMPARE(label->text(), lines == 0 ? summary : summary + '\n' + expected.join('\n'));
        }
    }

    // A Windows path never breaks after its drive: at any width, no line of the question ends
    // in "C:".
    void aPathKeepsItsDriveAtAnyWidth() {
        const QString text = ui::dialogText(
            "Отменить переименование 20 000 файлов в C:\\Users\\anna\\Фото (сегодня 15:32)?");
        const QFontMetrics metrics(QGuiApplication::font());
        // Widths run from 60 pixels in steps of 7 up to the width of the whole text, beyond which
        // nothing would need to wrap.
        for (int width = 60; width < metrics.horizontalAdvance(text); width += 7) {
            QTextLayout layout(text, QGuiApplication::font());
            layout.beginLayout();
            // createLine() returns an invalid line once the text is used up. The width must be set
            // before the line's length is read, as it decides how much text the line takes.
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                const QString shown = text.mid(line.textStart(), line.textLength()).trimmed();
                // The check is for any colon at a line's end, so a break inside "15:32" would fail
                // too.
                QVERIFY2(!shown.endsWith(QLatin1Char(':')), qPrintable(shown));
            }
            layout.endLayout();
        }
    }

    void errorBoxTextEndsInAFullStopAfterLettersDigitsAndQuestions_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "File not found"
                                << "File not found.";
        QTest::newRow("digit") << "I/O error 21"
                               << "I/O error 21.";
        // A question mark gets a full stop after it, while the exclamation mark below does not.
        QTest::newRow("question mark") << "Why?"
                                       << "Why?.";
        QTest::newRow("cyrillic letter") << "Нет доступа"
                                         << "Нет доступа.";
        QTest::newRow("full stop") << "Done."
                                   << "Done.";
        QTest::newRow("exclamation") << "Stop!"
                                     << "Stop!";
        QTest::newRow("parenthesis") << "(gone)"
                                     << "(gone)";
        // The very last character decides: a trailing blank is not skipped to find the letter
        // before it.
        QTest::newRow("blank") << "gone "
                               << "gone ";
        QTest::newRow("empty") << ""
                               << "";
    }

    void errorBoxTextEndsInAFullStopAfterLettersDigitsAndQuestions() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ui::errorBoxText(message), shown);
    }

    // An error that escapes a handler is shown, and the loop goes on.
    void anEscapingErrorGoesToTheErrorBox() {
        QObject thrower;
        QString shownText;
        QString shownTitle;
        // The exception leaves a timer callback, so it passes through the event loop and not
        // through this function.
        QTimer::singleShot(0, &thrower, [] { throw std::runtime_error("File access denied"); });
        // Fires inside the error box's own loop, reads the box and accepts it; without that the
        // box would keep the test waiting.
        QTimer::singleShot(50, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shownText = box->text();
                shownTitle = box->windowTitle();
                box->accept();
            }
        });
        // Waiting here runs the loop that fires both timers. The text gains the full stop that
        // errorBoxText adds, and once it matches, the title has been or is about to be read in the
        // same callback.
        QTRY_COMPARE(shownText, QString("File access denied."));
        QCOMPARE(shownTitle, QString("Plitvane"));
    }
};

int main(int argc, char** argv) {
    // The application must exist before any widget or font is used, and it outlives the test
    // object declared after it.
    ui::Application application(argc, argv);
    MessageDialogTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "message_dialog_test.moc"
