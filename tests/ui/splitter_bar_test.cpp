/*
 * Checks what a drag does to the column widths, when the result takes effect and how often the
 * splitter reports it. Each test starts from a fresh window whose source column is 300 pixels
 * wide, then goes through press, optional moves and release. Offsets count from the press point,
 * so a move and the release that follows it carry the same total, not increments. The expected
 * widths are that starting width plus the offset, unless a limit or the snap steps in.
 */
#include <QtTest>

#include "scratch_folder.h"
#include "ui/splitter_bar.h"
#include "window_test_support.h"

using namespace plitvane;

// Drags of the splitter between the source column and the file column, by synthetic mouse
// events on the real window.
class SplitterBarTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<test::ScratchFolder> m_folder;
    test::FakeUrlOpener m_opener;
    std::unique_ptr<ui::MainWindow> m_window;
    ui::SplitterBar* m_splitter = nullptr;
    int m_moves = 0;

    QWidget* sourceColumn() const { return m_window->control("Panel1"); }
    // Returns the first direct child of the panel without an object name, or null if there is
    // none. Another nameless child placed before the marker would be taken for it.
    QWidget* marker() const {
        // The marker is the splitter's sibling that no layout places.
        for (QWidget* child : m_window->control("Panel7")->findChildren<QWidget*>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            if (child->objectName().isEmpty()) {
                return child;
            }
        }
        return nullptr;
    }

    // The offset is applied to the splitter's position at the time of the call. After a completed
    // drag the next one therefore counts from where the splitter now stands.
    void send(QEvent::Type type, int dx, Qt::MouseButtons buttons) {
        const QPoint local(1, m_splitter->height() / 2);
        const QPoint at(local.x() + dx, local.y());
        QMouseEvent event(type, at, m_splitter->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(m_splitter, &event);
    }
    void press() { send(QEvent::MouseButtonPress, 0, Qt::LeftButton); }
    void moveBy(int dx) { send(QEvent::MouseMove, dx, Qt::LeftButton); }
    // A release event lists the buttons still held, so the left one is no longer among them.
    void releaseAt(int dx) { send(QEvent::MouseButtonRelease, dx, Qt::NoButton); }

  private slots:
    void init() {
        m_folder = std::make_unique<test::ScratchFolder>();
        m_window = std::make_unique<ui::MainWindow>(m_opener, m_folder->path());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_splitter = m_window->control<ui::SplitterBar>("Splitter1");
        m_moves = 0;
        // Connected once the window is exposed, so signals sent while it was being shown are not
        // counted.
        connect(m_splitter, &ui::SplitterBar::moved, this, [this] { ++m_moves; });
    }

    // The window goes before its folder, which stays until the next init replaces it.
    void cleanup() { m_window.reset(); }

    void onlyAMarkerMovesUntilRelease() {
        press();
        moveBy(100);
        QCOMPARE(sourceColumn()->width(), 300);
        QVERIFY(marker() != nullptr && marker()->isVisible());
        QCOMPARE(marker()->x(), 400);
        releaseAt(100);
        QVERIFY(!marker()->isVisible());
        QCOMPARE(sourceColumn()->width(), 400);
        QCOMPARE(m_splitter->x(), 400);
        QCOMPARE(m_moves, 2);  // the width changed, then the drag ended
        QCOMPARE(m_window->control("FilterComboBox")->width(),
                 m_window->control("FileListBox")->width());
    }

    void theSameWidthAgainMovesOnce() {
        press();
        releaseAt(50);
        // Drops the signals of the first drag, which did change the width.
        m_moves = 0;
        press();
        releaseAt(0);
        QCOMPARE(sourceColumn()->width(), 350);
        QCOMPARE(m_moves, 1);
    }

    void widths_data() {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("width");
        QTest::newRow("narrower") << -150 << 150;
        // From 300, an offset of -269 leaves 31 and is kept, while -270 leaves 30 and shuts the
        // column to 0.
        QTest::newRow("just above the snap") << -269 << 31;
        QTest::newRow("at the snap shuts") << -270 << 0;
        QTest::newRow("far left shuts") << -500 << 0;
        // 971 - 30 - (300 + 3 + 270) + 300: the file column keeps 30 pixels.
        QTest::newRow("far right stops at the limit") << 2000 << 668;
    }

    void widths() {
        QFETCH(int, dx);
        QFETCH(int, width);
        press();
        moveBy(dx);
        releaseAt(dx);
        QCOMPARE(sourceColumn()->width(), width);
        QVERIFY(m_window->control("Panel2")->width() >= 30);
    }

    void escapeCancels() {
        press();
        moveBy(120);
        QTest::keyClick(m_splitter, Qt::Key_Escape);
        QVERIFY(!marker()->isVisible());
        QCOMPARE(sourceColumn()->width(), 300);
        QCOMPARE(m_moves, 1);
        // Escape has already ended the drag, so this late release must not apply its 120 pixels.
        releaseAt(120);
        QCOMPARE(sourceColumn()->width(), 300);
    }

    void aShutColumnOpensAgain() {
        press();
        releaseAt(-400);
        QCOMPARE(sourceColumn()->width(), 0);
        QCOMPARE(m_splitter->x(), 0);
        press();
        // The shut column left the splitter at 0, so an offset of 200 gives a width of 200.
        releaseAt(200);
        QCOMPARE(sourceColumn()->width(), 200);
    }
};

QTEST_MAIN(SplitterBarTest)
#include "splitter_bar_test.moc"
