#include "render/canvas_raster.h"
#include "render/display_list.h"

#include <QtTest>
#include <functional>
#include <vector>

using namespace quelm::render;

namespace {

// A repaint's worth of primitives, one step each: colours that repeat (so that some are in force
// already), dots, long-form shapes and lines, and moves.
std::vector<std::function<void(DisplayList &)>> steps()
{
    std::vector<std::function<void(DisplayList &)>> out;
    const Rgb colours[] = {rgb(255, 0, 0), rgb(0, 128, 0), rgb(0, 0, 0), rgb(255, 255, 255)};
    for (int k = 0; k < 300; ++k) {
        const int x = (k * 37) % 190 - 5, y = (k * 53) % 150 - 5;
        switch (k % 9) {
        case 0:
        case 4:
            out.push_back([c = colours[(k / 9) % 3]](DisplayList &l) { l.setPen(c); });
            break;
        case 1:
        case 6:
            out.push_back([c = colours[1 + (k / 7) % 3]](DisplayList &l) { l.setBrush(c); });
            break;
        case 2:
            out.push_back([x, y](DisplayList &l) { l.rectangle(x - 2, y - 2, x + 2, y + 2); });
            break;
        case 3:
            out.push_back([x, y](DisplayList &l) { l.fillRect(x, y, x + 31, y + 9); });
            break;
        case 5:
            out.push_back([x, y](DisplayList &l) { l.moveTo(x, y); });
            break;
        case 7:
            out.push_back([x, y](DisplayList &l) { l.lineTo(x * 5000000, y); });
            break;
        default:
            out.push_back([x, y](DisplayList &l) { l.ellipse(x, y, x + 6, y + 6); });
        }
    }
    return out;
}

// Whether every mark starts a primitive, the first the list's start, with at most markEvery
// primitives from one to the next and after the last.
bool marksCutIntoRuns(const DisplayList &list)
{
    const std::vector<std::size_t> &marks = list.marks();
    std::size_t m = 0, run = 0;
    Prim p;
    for (const DisplayList::Cell *c = list.begin(); c != list.end(); c = DisplayList::read(c, p), ++run) {
        if (m < marks.size() && list.begin() + marks[m] == c) ++m, run = 0;
        if (run >= DisplayList::markEvery) return false;
    }
    return m == marks.size() && (list.empty() || (!marks.empty() && marks[0] == 0));
}

} // namespace

class TestDisplayList : public QObject {
    Q_OBJECT
  private slots:
    // A colour already in force is not recorded again, and the picture is the same as if it were.
    void coloursInForceAreNotRecordedTwice()
    {
        DisplayList list;
        list.resize(8, 8);
        list.setPen(rgb(255, 0, 0));
        list.setBrush(rgb(255, 255, 255));
        list.rectangle(0, 0, 4, 4);
        list.setPen(rgb(255, 0, 0));
        list.setBrush(rgb(255, 255, 255));
        list.rectangle(4, 4, 8, 8);
        list.setPen(rgb(0, 128, 0));
        int colours = 0;
        for (const Prim &p : list.prims())
            colours += p.kind == PrimKind::SetPen || p.kind == PrimKind::SetBrush;
        QCOMPARE(colours, 3);

        Bitmap bitmap;
        rasterize(list, bitmap);
        QCOMPARE(bitmap.pixel(4, 4), rgb(255, 0, 0));
        QCOMPARE(bitmap.pixel(5, 5), rgb(255, 255, 255));
    }

    // A list joined from parts recorded apart is, cell for cell, the list written in one piece, and
    // goes on leaving out the colours in force as that one would; wherever the cuts fall.
    void partsJoinAsOnePiece()
    {
        const auto all = steps();
        const std::size_t n = all.size();
        auto play = [&](DisplayList &l, std::size_t from, std::size_t to) {
            for (std::size_t k = from; k < to; ++k) all[k](l);
        };
        // Every pixel drawn, so that the bitmaps compare whole.
        auto start = [](DisplayList &l) {
            l.resize(200, 160);
            l.fillRect(0, 0, 200, 160);
        };
        DisplayList whole;
        start(whole);
        play(whole, 0, n);
        whole.setPen(rgb(0, 128, 0));
        whole.rectangle(10, 10, 14, 14);
        Bitmap expected;
        rasterize(whole, expected, 1);
        for (std::size_t a = 0; a <= n; a += 13) {
            for (std::size_t b = a; b <= n; b += 29) {
                DisplayList joined, first, second;
                start(joined);
                play(joined, 0, a);
                play(first, a, b);
                play(second, b, n);
                joined.append(first);
                joined.append(second);
                joined.setPen(rgb(0, 128, 0));
                joined.rectangle(10, 10, 14, 14);
                const QString where = QStringLiteral("cut at %1 and %2").arg(a).arg(b);
                QVERIFY2(joined.size() == whole.size(), qPrintable(where));
                QVERIFY2(std::equal(joined.begin(), joined.end(), whole.begin(), whole.end()),
                         qPrintable(where));
                QVERIFY2(marksCutIntoRuns(joined), qPrintable(where));
                for (int workers : {1, 8}) {
                    Bitmap bitmap;
                    rasterize(joined, bitmap, workers);
                    QVERIFY2(bitmap == expected, qPrintable(where));
                }
            }
        }
        QVERIFY(marksCutIntoRuns(whole));
    }

    // Squares written a run at a time are the list that adding each one's box makes, cell for cell,
    // whether they start on a run's edge or inside one, and where a centre lies beyond a cell's
    // reach (2^23) and takes a box of its own; and they draw the same in tiles.
    void squaresAsBoxes_data()
    {
        QTest::addColumn<int>("before"); // primitives already in the list
        QTest::addColumn<int>("far");    // the square whose centre lies out of a cell's reach, or −1
        QTest::newRow("from the list's first run") << 3 << -1;
        QTest::newRow("inside a run") << 37 << -1;
        QTest::newRow("from a run's start, after one") << 64 << -1;
        QTest::newRow("one far out") << 5 << 70;
        QTest::newRow("the first far out") << 63 << 0;
        QTest::newRow("the first far out, at a run's start") << 64 << 0;
    }
    void squaresAsBoxes()
    {
        QFETCH(int, before);
        QFETCH(int, far);
        struct Centre {
            long long x, y;
        };
        std::vector<Centre> centres;
        for (int k = 0; k < 300; ++k)
            centres.push_back(k == far ? Centre{(1LL << 23) + 5, 40}
                                       : Centre{(k * 37) % 210 - 5, (k * 53) % 170 - 5});
        for (const auto &[kind, h] : {std::pair{PrimKind::Rectangle, 2}, std::pair{PrimKind::FillRect, 1}}) {
            DisplayList one, batch;
            for (DisplayList *l : {&one, &batch}) {
                l->resize(200, 160);
                l->setBrush(rgb(0, 0, 255));
                l->fillRect(0, 0, 200, 160); // every pixel drawn, so that the bitmaps compare whole
                for (int k = 0; k < before - 3; ++k) l->fillRect(k, k, k + 3, k + 1);
            }
            for (const Centre &c : centres) {
                const long long x1 = c.x - h, y1 = c.y - h, x2 = c.x + h, y2 = c.y + h;
                kind == PrimKind::Rectangle ? one.rectangle(x1, y1, x2, y2) : one.fillRect(x1, y1, x2, y2);
            }
            batch.squares(kind, h, centres.data(), 100);
            batch.squares(kind, h, centres.data() + 100, 200);
            QCOMPARE(batch.size(), one.size());
            QVERIFY(std::equal(batch.begin(), batch.end(), one.begin(), one.end()));
            QCOMPARE(batch.marks(), one.marks());
            Bitmap expected, bitmap;
            rasterize(one, expected, 1);
            rasterize(batch, bitmap, 8);
            QVERIFY(bitmap == expected);
        }
    }

    // A polyline written a run at a time is the list that a lineTo() to each point makes, cell for
    // cell and run for run (the boxes the tiles go by, the position it leaves), whether it starts on
    // a run's edge or inside one, from a position the list does not know (a part recorded apart),
    // or where a point lies beyond a cell's reach (2^23) and takes cells of its own.
    void linesAsLineTos_data()
    {
        QTest::addColumn<int>("before"); // primitives already in the list, the last a move
        QTest::addColumn<int>("far");    // the point out of a cell's reach, or −1
        QTest::newRow("from the list's first run") << 3 << -1;
        QTest::newRow("inside a run") << 37 << -1;
        QTest::newRow("from a run's start, after one") << 64 << -1;
        QTest::newRow("from an unknown position") << 0 << -1;
        QTest::newRow("one far out") << 5 << 70;
        QTest::newRow("the first far out") << 63 << 0;
        QTest::newRow("the last far out") << 10 << 299;
    }
    void linesAsLineTos()
    {
        QFETCH(int, before);
        QFETCH(int, far);
        struct Point {
            int x, y;
        };
        std::vector<Point> points;
        for (int k = 0; k < 300; ++k)
            points.push_back(k == far ? Point{-(1 << 23) - 5, 40}
                                      : Point{(k * 37) % 210 - 5, (k * 53) % 170 - 5});
        DisplayList one, batch;
        for (DisplayList *l : {&one, &batch}) {
            l->setPen(rgb(0, 0, 255));
            for (int k = 0; k < before - 2; ++k) l->fillRect(k, k, k + 3, k + 1);
            if (before > 0) l->moveTo(17, 23);
        }
        for (const Point &p : points) one.lineTo(p.x, p.y);
        batch.lines(points.data(), 100);
        batch.lines(points.data() + 100, 200);
        QCOMPARE(batch.size(), one.size());
        QVERIFY(std::equal(batch.begin(), batch.end(), one.begin(), one.end()));
        QCOMPARE(batch.marks(), one.marks());
        QCOMPARE(batch.runs().size(), one.runs().size());
        for (std::size_t r = 0; r < one.runs().size(); ++r) {
            const ListRun &a = batch.runs()[r], &b = one.runs()[r];
            for (int k = 0; k < 2; ++k) {
                QCOMPARE(a.boxes[k].left, b.boxes[k].left);
                QCOMPARE(a.boxes[k].top, b.boxes[k].top);
                QCOMPARE(a.boxes[k].right, b.boxes[k].right);
                QCOMPARE(a.boxes[k].bottom, b.boxes[k].bottom);
            }
            QCOMPARE(a.setsPosition, b.setsPosition);
            QCOMPARE(a.end.x, b.end.x);
            QCOMPARE(a.end.y, b.end.y);
            QCOMPARE(a.fromStart, b.fromStart);
            QCOMPARE(a.toX, b.toX);
            QCOMPARE(a.toY, b.toY);
        }
        // The position it leaves is the one the next line starts from.
        one.lineTo(3, 4);
        batch.lineTo(3, 4);
        QCOMPARE(batch.runs().back().boxes[0].left, one.runs().back().boxes[0].left);
        QCOMPARE(batch.runs().back().boxes[1].left, one.runs().back().boxes[1].left);
    }

    // A new repaint starts from the canvas defaults, so its first colours are always recorded.
    void clearForgetsTheColours()
    {
        DisplayList list;
        list.setPen(rgb(255, 0, 0));
        list.clear();
        list.setPen(rgb(255, 0, 0));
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
        QTest::addColumn<int>("cells");           // one for the short form
        const int rect = int(PrimKind::Rectangle), fill = int(PrimKind::FillRect);
        const int frame = int(PrimKind::FrameRect), ell = int(PrimKind::Ellipse);
        const int line = int(PrimKind::LineTo), move = int(PrimKind::MoveTo);
        const qint64 big = 1LL << 40;
        auto row = [](const char *name, int kind, qint64 x1, qint64 y1, qint64 x2, qint64 y2,
                      QList<int> expected, int cells) {
            QTest::newRow(name) << kind << x1 << y1 << x2 << y2 << expected << cells;
        };
        row("dot", rect, 8, -3, 12, 1, {8, -3, 12, 1}, 1);
        row("speck", fill, -9, 4, -7, 6, {-9, 4, -7, 6}, 1);
        row("empty box", frame, 5, 5, 5, 5, {5, 5, 5, 5}, 1);
        row("reversed corners", rect, 12, 1, 8, -3, {12, 1, 8, -3}, 3);
        row("odd side", ell, 0, 0, 3, 3, {0, 0, 3, 3}, 3);
        row("not square", fill, 0, 0, 4, 2, {0, 0, 4, 2}, 3);
        row("large side", rect, 0, 0, 600, 600, {0, 0, 600, 600}, 3);
        row("corner past 24 bits", rect, 8388606, 0, 8388610, 4, {8388606, 0, 8388610, 4}, 3);
        row("corner below 24 bits", rect, -8388610, 0, -8388606, 4, {-8388610, 0, -8388606, 4}, 3);
        row("saturated", rect, -big, 0, -big + 4, 4, {INT32_MIN, 0, INT32_MIN, 4}, 3);
        row("point", line, -8388608, 8388607, 0, 0, {-8388608, 8388607, 0, 0}, 1);
        row("point saturated", line, big, -big, 0, 0, {INT32_MAX, INT32_MIN, 0, 0}, 2);
        // Each end of the 24 bits a coordinate of the short form holds: the last value in, the
        // first one out, for every coordinate a square or a point stores.
        const qint64 top = (1 << 23) - 1, bottom = -(1 << 23);
        row("square, right edge at the top", rect, top - 4, 0, top, 4, {int(top - 4), 0, int(top), 4}, 1);
        row("square, right edge past the top", rect, top - 3, 0, top + 1, 4,
            {int(top - 3), 0, int(top + 1), 4}, 3);
        row("square, left edge at the bottom", rect, bottom, 0, bottom + 4, 4,
            {int(bottom), 0, int(bottom + 4), 4}, 1);
        row("square, left edge past the bottom", rect, bottom - 1, 0, bottom + 3, 4,
            {int(bottom - 1), 0, int(bottom + 3), 4}, 3);
        row("square, lower edge at the top", fill, 0, top - 2, 2, top, {0, int(top - 2), 2, int(top)}, 1);
        row("square, lower edge past the top", fill, 0, top - 1, 2, top + 1,
            {0, int(top - 1), 2, int(top + 1)}, 3);
        row("square, upper edge at the bottom", fill, 0, bottom, 2, bottom + 2,
            {0, int(bottom), 2, int(bottom + 2)}, 1);
        row("square, upper edge past the bottom", fill, 0, bottom - 1, 2, bottom + 1,
            {0, int(bottom - 1), 2, int(bottom + 1)}, 3);
        row("point, x at the top", move, top, 5, 0, 0, {int(top), 5, 0, 0}, 1);
        row("point, x past the top", move, top + 1, 5, 0, 0, {int(top + 1), 5, 0, 0}, 2);
        row("point, x at the bottom", line, bottom, 5, 0, 0, {int(bottom), 5, 0, 0}, 1);
        row("point, x past the bottom", line, bottom - 1, 5, 0, 0, {int(bottom - 1), 5, 0, 0}, 2);
        row("point, y at the top", line, 5, top, 0, 0, {5, int(top), 0, 0}, 1);
        row("point, y past the top", line, 5, top + 1, 0, 0, {5, int(top + 1), 0, 0}, 2);
        row("point, y at the bottom", move, 5, bottom, 0, 0, {5, int(bottom), 0, 0}, 1);
        row("point, y past the bottom", move, 5, bottom - 1, 0, 0, {5, int(bottom - 1), 0, 0}, 2);
    }
    void readsBackWhatWasAdded()
    {
        QFETCH(int, kind);
        QFETCH(qint64, x1);
        QFETCH(qint64, y1);
        QFETCH(qint64, x2);
        QFETCH(qint64, y2);
        QFETCH(QList<int>, expected);
        QFETCH(int, cells);
        DisplayList list;
        list.resize(640, 480);
        list.setPen(rgb(1, 2, 3));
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
        list.setBrush(rgb(4, 5, 6));
        const std::vector<Prim> &p = list.prims();
        QCOMPARE(p.size(), std::size_t(4));
        QCOMPARE(list.size(), std::size_t(4));
        QCOMPARE(p[0].kind, PrimKind::Resize);
        QCOMPARE(QList<int>({p[0].x1, p[0].y1}), QList<int>({640, 480}));
        QCOMPARE(p[1].kind, PrimKind::SetPen);
        QCOMPARE(p[1].color, rgb(1, 2, 3));
        QCOMPARE(int(p[2].kind), kind);
        QCOMPARE(p[2].color, Rgb(0));
        QCOMPARE(QList<int>({p[2].x1, p[2].y1, p[2].x2, p[2].y2}), expected);
        QCOMPARE(p[3].kind, PrimKind::SetBrush);
        QCOMPARE(p[3].color, rgb(4, 5, 6));
        // The size and the two colours take four cells.
        QCOMPARE(list.end() - list.begin(), 4 + cells);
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
        list.setBrush(rgb(0, 0, 255));
        list.fillRect(0, 0, 8, 8);
        list.setPen(rgb(255, 0, 0));
        list.setBrush(rgb(255, 255, 255));
        list.rectangle(x - 2, y - 2, x + 2, y + 2);
        Bitmap bitmap;
        rasterize(list, bitmap);
        for (int v = 0; v < 8; ++v)
            for (int u = 0; u < 8; ++u) {
                const bool in = u >= x - 2 && u < x + 2 && v >= y - 2 && v < y + 2;
                const bool edge = u == x - 2 || u == x + 1 || v == y - 2 || v == y + 1;
                const Rgb want = !in ? rgb(0, 0, 255) : edge ? rgb(255, 0, 0) : rgb(255, 255, 255);
                QCOMPARE(bitmap.pixel(u, v), want);
            }
    }
};

QTEST_APPLESS_MAIN(TestDisplayList)
#include "test_display_list.moc"
