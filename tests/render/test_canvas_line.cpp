#include "render/canvas_raster.h"

#include <QtTest>

using namespace quelm::render;

// Shallow lines, which the canvas fills run by run along their rows, cover the pixels of the line
// rule: at step k = 0 … n − 1 along x (n = |dx|) the row moves by floor((2·k·|dy| + n) / (2·n)),
// the target pixel left out. The expected pixels are worked out column by column from that rule.

namespace {

constexpr int W = 40, H = 30;
constexpr QRgb Background = qRgb(0, 0, 0), Pen = qRgb(255, 255, 255);

__extension__ typedef __int128 Int128;

QImage expectedLine(long long x0, long long y0, long long x1, long long y1)
{
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(Background);
    const long long n = std::llabs(x1 - x0), d = std::llabs(y1 - y0);
    const long long sx = x1 < x0 ? -1 : 1, sy = y1 < y0 ? -1 : 1;
    for (long long x = 0; x < W; ++x) {
        const long long k = (x - x0) * sx;
        if (k < 0 || k >= n) continue;
        const long long y = y0 + sy * static_cast<long long>((Int128(2) * k * d + n) / (Int128(2) * n));
        if (y >= 0 && y < H) image.setPixel(int(x), int(y), Pen);
    }
    return image;
}

} // namespace

class TestCanvasLine : public QObject {
    Q_OBJECT
  private slots:
    void shallowLinesFollowTheRule_data()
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
    }
    void shallowLinesFollowTheRule()
    {
        QFETCH(QLine, line);
        DisplayList l;
        l.resize(W, H);
        l.setBrush(Background);
        l.fillRect(0, 0, W, H);
        l.setPen(Pen);
        l.moveTo(line.x1(), line.y1());
        l.lineTo(line.x2(), line.y2());
        QImage image;
        rasterize(l, image);
        const QImage expected = expectedLine(line.x1(), line.y1(), line.x2(), line.y2());
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                QVERIFY2(image.pixel(x, y) == expected.pixel(x, y),
                         qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
    }
};

QTEST_MAIN(TestCanvasLine)
#include "test_canvas_line.moc"
