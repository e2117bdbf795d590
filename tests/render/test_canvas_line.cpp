#include "render/canvas_raster.h"

#include <QtTest>

using namespace quelm::render;

// Lines cover the pixels of the line rule: at step k = 0 … n − 1 along the major axis
// (n = max(|dx|, |dy|)) the minor coordinate moves by floor((2·k·|dminor| + n) / (2·n)), the target
// pixel left out. Shallow lines are filled run by run along their rows, lines with both ends beyond
// one side of the bitmap are passed over whole, the rest are clipped step by step: the expected
// pixels are worked out step by step from the rule.

namespace {

constexpr int W = 40, H = 30;
constexpr Rgb Background = rgb(0, 0, 0), Pen = rgb(255, 255, 255);

__extension__ typedef __int128 Int128;

Bitmap expectedLine(long long x0, long long y0, long long x1, long long y1)
{
    Bitmap image(Size{W, H});
    image.fill(Background);
    const long long adx = std::llabs(x1 - x0), ady = std::llabs(y1 - y0);
    const bool xMajor = adx >= ady;
    const long long n = std::max(adx, ady), d = xMajor ? ady : adx;
    const long long sx = x1 < x0 ? -1 : 1, sy = y1 < y0 ? -1 : 1;
    // Only the steps that can land inside are walked: those whose major coordinate is inside.
    const long long major0 = xMajor ? x0 : y0, majorStep = xMajor ? sx : sy, extent = xMajor ? W : H;
    for (long long m = 0; m < extent; ++m) {
        const long long k = (m - major0) * majorStep;
        if (k < 0 || k >= n) continue;
        const long long offset = static_cast<long long>((Int128(2) * k * d + n) / (Int128(2) * n));
        const long long x = xMajor ? m : x0 + sx * offset, y = xMajor ? y0 + sy * offset : m;
        if (x >= 0 && x < W && y >= 0 && y < H) image.row(int(y))[x] = Pen;
    }
    return image;
}

} // namespace

class TestCanvasLine : public QObject {
    Q_OBJECT
  private slots:
    void linesFollowTheRule_data()
    {
        QTest::addColumn<QLine>("line");
        const int far = 2000000000;
        auto add = [](const char *name, int x0, int y0, int x1, int y1) {
            QTest::newRow(name) << QLine(x0, y0, x1, y1);
        };
        add("right and down", 2, 3, 37, 10);
        add("right and up", 2, 20, 37, 13);
        add("left and down", 37, 3, 2, 10);
        add("left and up", 37, 20, 2, 13);
        add("four times as long as high", 4, 4, 36, 12);
        add("one row of rise", 1, 9, 39, 10);
        add("ties at every half", 0, 5, 32, 9); // 2·k·4 + 32 over 64: halves at k = 4, 12, 20, 28
        add("in from the left", -50, 2, 30, 12);
        add("out at the right", 10, 25, 90, 15);
        add("in from above", 5, -6, 38, 4);
        add("out below", 3, 24, 39, 31);
        add("passing above", -10, -9, 60, -1);
        add("far ends", -far, -3, far, 40);
        add("far and reversed", far, 28, -far, 1);
        add("steep, down and left", 30, 1, 21, 28);
        add("steep, up and right", 3, 29, 12, 0);
        add("steep through the top and the bottom", 10, -40, 25, 70);
        add("diagonal", 0, 0, 29, 29);
        add("three steps across, one down", 5, 5, 8, 6);
        add("horizontal", 39, 7, -3, 7);
        add("vertical", 12, 0, 12, 30);
        add("one pixel", 5, 5, 6, 5);
        add("one pixel, diagonally", 39, 29, 38, 28);
        add("no pixel", 5, 5, 5, 5);
        add("from the first column out to the left", 0, 5, -10, 8);
        add("from the last column out to the right", 39, 5, 60, 30);
        add("from the first row out above", 7, 0, 9, -20);
        add("from the last row out below", 7, 29, 2, 31);
        add("both ends just left of the bitmap", -1, 2, -1, 27);
        add("both ends beyond the right", 40, 0, 41, 29);
        add("both ends below", -5, 30, 50, 33);
        add("into the bitmap up to the left edge", -20, 3, 0, 9);
        add("from beyond one side across to beyond another", -5, 35, 45, -5);
        add("past the corner", -1, 3, 3, -1);
    }
    void linesFollowTheRule()
    {
        QFETCH(QLine, line);
        DisplayList l;
        l.resize(W, H);
        l.setBrush(Background);
        l.fillRect(0, 0, W, H);
        l.setPen(Pen);
        l.moveTo(line.x1(), line.y1());
        l.lineTo(line.x2(), line.y2());
        Bitmap image;
        rasterize(l, image);
        const Bitmap expected = expectedLine(line.x1(), line.y1(), line.x2(), line.y2());
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                QVERIFY2(image.pixel(x, y) == expected.pixel(x, y),
                         qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
    }
};

QTEST_MAIN(TestCanvasLine)
#include "test_canvas_line.moc"
