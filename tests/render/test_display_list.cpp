#include "render/canvas.h"
#include "render/display_list.h"

#include <QtTest>

class TestDisplayList : public QObject {
    Q_OBJECT
  private slots:
    // A colour already in force is not recorded again, and the picture is the same as if it were.
    void coloursInForceAreNotRecordedTwice()
    {
        DisplayList list;
        list.resize(8, 8);
        list.setPen(qRgb(255, 0, 0));
        list.setBrush(qRgb(255, 255, 255));
        list.rectangle(0, 0, 4, 4);
        list.setPen(qRgb(255, 0, 0));
        list.setBrush(qRgb(255, 255, 255));
        list.rectangle(4, 4, 8, 8);
        list.setPen(qRgb(0, 128, 0));
        int colours = 0;
        for (const Prim &p : list.prims())
            colours += p.kind == PrimKind::SetPen || p.kind == PrimKind::SetBrush;
        QCOMPARE(colours, 3);

        QImage bitmap;
        rasterize(list, bitmap);
        QCOMPARE(bitmap.pixel(4, 4), qRgb(255, 0, 0));
        QCOMPARE(bitmap.pixel(5, 5), qRgb(255, 255, 255));
    }

    // A new repaint starts from the canvas defaults, so its first colours are always recorded.
    void clearForgetsTheColours()
    {
        DisplayList list;
        list.setPen(qRgb(255, 0, 0));
        list.clear();
        list.setPen(qRgb(255, 0, 0));
        QCOMPARE(list.prims().size(), std::size_t(1));
    }

    // Every primitive reads back as it was added, coordinates beyond 32 bits saturated, whether it
    // is held in one cell (small squares, points near the bitmap) or in several.
    void readsBackWhatWasAdded_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("x1");
        QTest::addColumn<qint64>("y1");
        QTest::addColumn<qint64>("x2");
        QTest::addColumn<qint64>("y2");
        QTest::addColumn<QList<int>>("expected"); // x1, y1, x2, y2 as read back
        const int rect = int(PrimKind::Rectangle), fill = int(PrimKind::FillRect);
        const int frame = int(PrimKind::FrameRect), ell = int(PrimKind::Ellipse);
        const int line = int(PrimKind::LineTo), move = int(PrimKind::MoveTo);
        const qint64 big = 1LL << 40;
        QTest::newRow("dot") << rect << qint64(8) << qint64(-3) << qint64(12) << qint64(1)
                             << QList<int>{8, -3, 12, 1};
        QTest::newRow("speck") << fill << qint64(-9) << qint64(4) << qint64(-7) << qint64(6)
                               << QList<int>{-9, 4, -7, 6};
        QTest::newRow("empty box") << frame << qint64(5) << qint64(5) << qint64(5) << qint64(5)
                                   << QList<int>{5, 5, 5, 5};
        QTest::newRow("reversed corners")
            << rect << qint64(12) << qint64(1) << qint64(8) << qint64(-3) << QList<int>{12, 1, 8, -3};
        QTest::newRow("odd side") << ell << qint64(0) << qint64(0) << qint64(3) << qint64(3)
                                  << QList<int>{0, 0, 3, 3};
        QTest::newRow("not square") << fill << qint64(0) << qint64(0) << qint64(4) << qint64(2)
                                    << QList<int>{0, 0, 4, 2};
        QTest::newRow("large side") << rect << qint64(0) << qint64(0) << qint64(600) << qint64(600)
                                    << QList<int>{0, 0, 600, 600};
        QTest::newRow("corner past 24 bits") << rect << qint64(8388606) << qint64(0) << qint64(8388610)
                                             << qint64(4) << QList<int>{8388606, 0, 8388610, 4};
        QTest::newRow("corner below 24 bits") << rect << qint64(-8388610) << qint64(0) << qint64(-8388606)
                                              << qint64(4) << QList<int>{-8388610, 0, -8388606, 4};
        QTest::newRow("saturated") << rect << -big << qint64(0) << -big + 4 << qint64(4)
                                   << QList<int>{INT32_MIN, 0, INT32_MIN, 4};
        QTest::newRow("point") << line << qint64(-8388608) << qint64(8388607) << qint64(0) << qint64(0)
                               << QList<int>{-8388608, 8388607, 0, 0};
        QTest::newRow("point past 24 bits") << move << qint64(8388608) << qint64(-8388609) << qint64(0)
                                            << qint64(0) << QList<int>{8388608, -8388609, 0, 0};
        QTest::newRow("point saturated")
            << line << big << -big << qint64(0) << qint64(0) << QList<int>{INT32_MAX, INT32_MIN, 0, 0};
    }
    void readsBackWhatWasAdded()
    {
        QFETCH(int, kind);
        QFETCH(qint64, x1);
        QFETCH(qint64, y1);
        QFETCH(qint64, x2);
        QFETCH(qint64, y2);
        QFETCH(QList<int>, expected);
        DisplayList list;
        list.resize(640, 480);
        list.setPen(qRgb(1, 2, 3));
        switch (PrimKind(kind)) {
        case PrimKind::FillRect:
            list.fillRect(x1, y1, x2, y2);
            break;
        case PrimKind::Rectangle:
            list.rectangle(x1, y1, x2, y2);
            break;
        case PrimKind::FrameRect:
            list.frameRect(x1, y1, x2, y2);
            break;
        case PrimKind::Ellipse:
            list.ellipse(x1, y1, x2, y2);
            break;
        case PrimKind::MoveTo:
            list.moveTo(x1, y1);
            break;
        default:
            list.lineTo(x1, y1);
            break;
        }
        list.setBrush(qRgb(4, 5, 6));
        const std::vector<Prim> &p = list.prims();
        QCOMPARE(p.size(), std::size_t(4));
        QCOMPARE(list.size(), std::size_t(4));
        QCOMPARE(p[0].kind, PrimKind::Resize);
        QCOMPARE(QList<int>({p[0].x1, p[0].y1}), QList<int>({640, 480}));
        QCOMPARE(p[1].kind, PrimKind::SetPen);
        QCOMPARE(p[1].color, qRgb(1, 2, 3));
        QCOMPARE(int(p[2].kind), kind);
        QCOMPARE(p[2].color, QRgb(0));
        QCOMPARE(QList<int>({p[2].x1, p[2].y1, p[2].x2, p[2].y2}), expected);
        QCOMPARE(p[3].kind, PrimKind::SetBrush);
        QCOMPARE(p[3].color, qRgb(4, 5, 6));
    }

    // An outlined square drawn whole, cut by the bitmap's edge, or one pixel inside it.
    void squaresAtTheEdge_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("inside") << 3 << 3;
        QTest::newRow("at the corner") << 2 << 2;
        QTest::newRow("cut left") << 1 << 4;
        QTest::newRow("cut bottom") << 4 << 7;
        QTest::newRow("cut right and top") << 7 << 0;
    }
    void squaresAtTheEdge()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        DisplayList list;
        list.resize(8, 8);
        list.setBrush(qRgb(0, 0, 255));
        list.fillRect(0, 0, 8, 8);
        list.setPen(qRgb(255, 0, 0));
        list.setBrush(qRgb(255, 255, 255));
        list.rectangle(x - 2, y - 2, x + 2, y + 2);
        QImage bitmap;
        rasterize(list, bitmap);
        for (int v = 0; v < 8; ++v)
            for (int u = 0; u < 8; ++u) {
                const bool in = u >= x - 2 && u < x + 2 && v >= y - 2 && v < y + 2;
                const bool edge = u == x - 2 || u == x + 1 || v == y - 2 || v == y + 1;
                const QRgb want = !in ? qRgb(0, 0, 255) : edge ? qRgb(255, 0, 0) : qRgb(255, 255, 255);
                QCOMPARE(bitmap.pixel(u, v), want);
            }
    }
};

QTEST_APPLESS_MAIN(TestDisplayList)
#include "test_display_list.moc"
