/*
 * Records one 20 by 20 scene in a display list and plays it two ways, through rasterize into a
 * bitmap and through paintVector into a QImage, then compares the two pixel by pixel. The data
 * rows choose whether paintVector draws on the image itself or writes an SVG that is rendered back
 * onto it. The bitmap is the reference in both rows.
 */
#include "desktop/bitmap_image.h"
#include "desktop/canvas_vector.h"
#include "render/canvas_raster.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QtTest>
#include <algorithm>
#include <climits>

using namespace quelm::desktop;
using namespace quelm::render;

namespace {

constexpr QRgb Background = qRgb(0, 0, 128);
constexpr QRgb Pen = qRgb(255, 0, 0);
constexpr QRgb Brush = qRgb(0, 255, 0);
// Fits an int, whose maximum is 2147483647, while the distance from -Far to Far, 4000000000, does
// not: the line between them needs lengths beyond int.
constexpr int Far = 2000000000;

} // namespace

class TestCanvasVector : public QObject {
    Q_OBJECT

  private slots:
    // The vector painting of axis-aligned shapes covers the same pixels as the bitmap, painted
    // directly and through an SVG.
    void vectorMatchesBitmap_data()
    {
        QTest::addColumn<bool>("throughSvg");
        QTest::newRow("painted") << false;
        QTest::newRow("through an SVG") << true;
    }
    void vectorMatchesBitmap()
    {
        QFETCH(bool, throughSvg);
        DisplayList l;
        l.resize(20, 20);
        l.setBrush(Background);
        l.fillRect(0, 0, 20, 20);
        l.setPen(Pen);
        l.setBrush(Brush);
        l.rectangle(2, 2, 8, 6);
        l.rectangle(12, 9, 10, 3);
        l.rectangle(-3, 14, 4, 30);
        l.rectangle(15, 15, 16, 19);
        l.rectangle(5, 8, 8, 9);
        l.rectangle(-Far, 10, 3, 13);
        l.fillRect(13, 12, 9, 14);
        l.setBrush(qRgb(255, 255, 0));
        l.frameRect(1, 8, 7, 12);
        l.frameRect(17, 1, 21, 4);
        l.frameRect(5, 17, 9, 18);
        l.frameRect(12, Far, 18, 16);
        l.setPen(qRgb(0, 255, 255));
        // No moveTo comes before it, so the line also depends on both paintings starting from the
        // same position.
        l.lineTo(19, 0);
        l.lineTo(19, 10);
        l.moveTo(10, 19);
        l.lineTo(3, 19);
        l.moveTo(14, 2);
        l.lineTo(14, 3);
        l.moveTo(16, -5);
        l.lineTo(16, 8);
        l.moveTo(11, 16);
        // A line back to its own start has no length: both paintings must agree on whether it
        // leaves a pixel.
        l.lineTo(11, 16);
        l.moveTo(Far, 18);
        l.lineTo(12, 18);
        l.moveTo(1, -Far);
        l.lineTo(1, Far);
        l.setPen(qRgb(255, 0, 255));
        l.moveTo(25, 7);
        l.lineTo(8, 7);

        Bitmap expected;
        rasterize(l, expected);
        // The dereference needs the list to have a size, which the resize at its start provides.
        const QSize size = qSize(*listSize(l));
        QImage painted(size, QImage::Format_RGB32);
        // Black is no colour of the scene, so a pixel that direct painting leaves out fails the
        // comparison.
        painted.fill(Qt::black);
        if (throughSvg) {
            QBuffer svg;
            svg.open(QIODevice::WriteOnly);
            QSvgGenerator generator;
            generator.setOutputDevice(&svg);
            generator.setSize(size);
            generator.setViewBox(QRect(QPoint(0, 0), size));
            QPainter painter(&generator);
            paintVector(l, painter);
            // Ending the painter makes the generator finish the document; svg.data() read earlier
            // would be incomplete.
            painter.end();
            QSvgRenderer renderer(svg.data());
            QVERIFY(renderer.isValid());
            QPainter back(&painted);
            renderer.render(&back);
        } else {
            QPainter painter(&painted);
            paintVector(l, painter);
        }
        // Qt's SVG renderer antialiases, which softens the corners of strokes that end there: through
        // the SVG a pixel counts as the scene colour nearest to it.
        const QList<QRgb> palette = {Background,       Pen, Brush, qRgb(255, 255, 0), qRgb(0, 255, 255),
                                     qRgb(255, 0, 255)};
        // Squared distances order colours as true distances do. A softened (200, 0, 40) is 55² +
        // 40² = 4625 from Pen, 47744 from Background and 49250 from magenta, so it counts as Pen.
        auto nearest = [&](QRgb c) {
            auto distance = [c](QRgb p) {
                const int r = qRed(c) - qRed(p), g = qGreen(c) - qGreen(p), b = qBlue(c) - qBlue(p);
                return r * r + g * g + b * b;
            };
            return *std::min_element(palette.begin(), palette.end(),
                                     [&](QRgb a, QRgb b) { return distance(a) < distance(b); });
        };
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const QRgb got = throughSvg ? nearest(painted.pixel(x, y)) : painted.pixel(x, y);
                // The message prints the pixel as painted, before nearest is applied.
                QVERIFY2(got == expected.pixel(x, y),
                         qPrintable(QString("(%1, %2): %3 painted, %4 rasterised")
                                        .arg(x)
                                        .arg(y)
                                        .arg(painted.pixel(x, y), 8, 16)
                                        .arg(expected.pixel(x, y), 8, 16)));
            }
    }
};

QTEST_MAIN(TestCanvasVector)
#include "test_canvas_vector.moc"
