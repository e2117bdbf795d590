// The windows kept reachable at start: the control window, the display and the eye view on the
// available desktop, moved and made smaller only where the usual places would leave them off it.
#include "app/window_fit.h"

#include <QtTest>

using namespace quelm::app;

namespace {

// The outer sizes of the windows under a window manager's frames: the control window 300 × 436,
// the eye view as wide, 186 high.
const QSize mainSize(300, 436);
const QSize eyesSize(300, 186);
const QSize displayMinimum(400, 250);

// As AlignForms places them: the display 4 pixels right of the control window and top-aligned,
// the eye view 4 pixels below it.
WindowRects aligned(QPoint main, QSize display)
{
    const QRect m(main, mainSize);
    return {m, QRect(QPoint(m.right() + 5, m.y()), display), QRect(QPoint(m.x(), m.bottom() + 5), eyesSize)};
}

} // namespace

Q_DECLARE_METATYPE(WindowRects)

class TestWindowFit : public QObject {
    Q_OBJECT
  private slots:
    void fit_data()
    {
        QTest::addColumn<QRect>("desktop");
        QTest::addColumn<WindowRects>("before");
        QTest::addColumn<WindowRects>("after");
        const QRect large(0, 0, 1600, 1200), xga(0, 0, 1024, 768), svga(0, 0, 800, 600);
        // Inside the desktop nothing moves.
        QTest::newRow("defaults, large desktop")
            << large << aligned({200, 100}, {600, 600}) << aligned({200, 100}, {600, 600});
        // A first start on 1024 × 768: the display 600 wide from x = 504 would end at 1104; it is
        // made 520 wide, and the eye view stays below the control window.
        QTest::newRow("defaults, 1024 x 768")
            << xga << aligned({200, 100}, {600, 600})
            << WindowRects{{200, 100, 300, 436}, {504, 100, 520, 600}, {200, 540, 300, 186}};
        // Settings from a large desktop: the control window at 1500,700 goes inside (724,332), and
        // on to x = 1024 - (300 + 4 + 400) = 320 so that the display's minimum fits beside it;
        // the display there at its minimum width and the desktop's height; the eye view, with no
        // room right of the display nor below the control window, over the display's lower right
        // corner.
        QTest::newRow("from a large desktop, 1024 x 768")
            << xga << aligned({1500, 700}, {1800, 1000})
            << WindowRects{{320, 332, 300, 436}, {624, 332, 400, 436}, {724, 582, 300, 186}};
        // 800 × 600: the control window to x = 800 - 704 = 96, the display beside it at its
        // minimum width and the desktop's height, the eye view over the display's lower right
        // corner.
        QTest::newRow("defaults, 800 x 600")
            << svga << aligned({200, 100}, {600, 600})
            << WindowRects{{96, 100, 300, 436}, {400, 100, 400, 500}, {500, 414, 300, 186}};
        // A desktop that does not start at 0,0 (a panel on the left): the same rules inside it.
        QTest::newRow("a panel on the left")
            << QRect(64, 0, 960, 768) << aligned({0, 0}, {600, 600})
            << WindowRects{{64, 0, 300, 436}, {368, 0, 600, 600}, {64, 440, 300, 186}};
    }
    void fit()
    {
        QFETCH(QRect, desktop);
        QFETCH(WindowRects, before);
        QFETCH(WindowRects, after);
        const WindowRects got = fitOnDesktop(before, desktop, displayMinimum);
        QCOMPARE(got.main, after.main);
        QCOMPARE(got.display, after.display);
        QCOMPARE(got.eyes, after.eyes);
        for (const QRect &r : {got.main, got.display, got.eyes}) QVERIFY(desktop.contains(r));
        // Where all three fit side by side, the control window covers neither picture.
        if (desktop.width() >= 300 + 4 + 400 + 4 + 300) {
            QVERIFY(!got.main.intersects(got.display));
            QVERIFY(!got.main.intersects(got.eyes));
        }
    }
};

QTEST_MAIN(TestWindowFit)
#include "test_window_fit.moc"
