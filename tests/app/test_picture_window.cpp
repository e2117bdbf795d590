// The picture windows show what their bitmaps hold, also after a repaint that stopped part-way,
// and a failed repaint runs nothing of the chain beyond its own window.
#include "desktop/bitmap_image.h"
#include "support/program.h"

#include <QScreen>
#include <QtTest>

using namespace quelm::format;
using namespace quelm::desktop;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::panel;
using namespace quelm::app;

namespace {

// What the window has on the screen: its backing store, as the platform grabs it.
QImage shown(QWidget *window)
{
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestPictureWindow : public QObject {
    Q_OBJECT
  private slots:
    // A coordinate-square spacing of 0 stops the repaint after the epipolar layers: the bitmap
    // holds them without the plane, and the window shows that, not the picture before.
    void failedRepaintShowsThePartialPicture_data()
    {
        QTest::addColumn<bool>("squaresFirst");
        QTest::newRow("spacing set to 0 (the full chain)") << true;
        QTest::newRow("squares ticked with spacing 0 (the display alone)") << false;
    }
    void failedRepaintShowsThePartialPicture()
    {
        QFETCH(bool, squaresFirst);
        Program p;
        TFormDisplay *display = p.windows->display.get();
        display->show();
        QVERIFY(QTest::qWaitForWindowExposed(display));
        if (squaresFirst)
            p.act([&] { p.c().setTicked(Ctl::DrSquares, true); });
        else
            p.act([&] { setStoreText(p.c(), Ctl::SquareDist, "0"); });
        QVERIFY2(p.reports.isEmpty(), qPrintable(p.reports.join('\n')));
        QCoreApplication::processEvents();
        const Bitmap before = p.main().displayBitmap;
        QCOMPARE(shown(display), imageOf(before));
        const int eyesRepaints = p.state().eyesRepaints;

        if (squaresFirst)
            p.act([&] { setStoreText(p.c(), Ctl::SquareDist, "0"); });
        else
            p.act([&] { p.c().setTicked(Ctl::DrSquares, true); });
        QCOMPARE(p.reports.size(), 1);
        QVERIFY(p.main().displayBitmap != before);
        QCOMPARE(shown(display), imageOf(p.main().displayBitmap));
        QCoreApplication::processEvents();
        QCOMPARE(shown(display), imageOf(p.main().displayBitmap));
        QCOMPARE(p.state().eyesRepaints, eyesRepaints);
    }
};

QTEST_MAIN(TestPictureWindow)
#include "test_picture_window.moc"
