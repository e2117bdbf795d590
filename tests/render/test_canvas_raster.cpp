#include "render/canvas_raster.h"

#include <QtTest>
#include <climits>
#include <random>

using namespace quelm::render;

// A list drawn in tiles by several threads gives the bitmap, bit for bit, that one thread gives:
// whichever way the bitmap is cut, a tile draws exactly the pixels of its own rows and columns, in
// the list's order, with the colours and the position in force at each primitive. So does a list
// drawn piece by piece as it is written.

Q_DECLARE_METATYPE(DisplayList)

namespace {

constexpr int W = 203, H = 157; // odd sizes, so that no tile edge falls on a shape's edge by design
constexpr int Far = 2000000000;

Rgb colour(int i)
{
    return rgb(37 * i % 256, 91 * i % 256, 53 * i % 256);
}

DisplayList frame(bool resize = true)
{
    DisplayList l;
    if (resize) l.resize(W, H);
    l.setBrush(rgb(0, 0, 40));
    l.fillRect(0, 0, W, H);
    return l;
}

// Lines from a few centres to points all around, out past the edges, in changing colours.
DisplayList fans()
{
    DisplayList l = frame();
    int i = 0;
    for (const QPoint c : {QPoint(100, 78), QPoint(3, 150), QPoint(200, -20)})
        for (int a = -300; a <= 300; a += 23)
            for (const QPoint to : {QPoint(a, -60), QPoint(a, 220), QPoint(-60, a), QPoint(260, a)}) {
                l.setPen(colour(++i));
                l.moveTo(c.x(), c.y());
                l.lineTo(to.x(), to.y());
            }
    l.moveTo(-Far, -Far);
    l.lineTo(Far, Far - 10);
    l.moveTo(3, -Far);
    l.lineTo(150, Far);
    l.moveTo(INT_MIN, 77);
    l.lineTo(INT_MAX, 77);
    return l;
}

// Overlapping shapes of every kind, later ones over earlier ones.
DisplayList shapes()
{
    DisplayList l = frame();
    int i = 0;
    for (int y = -10; y < H + 10; y += 13)
        for (int x = -10; x < W + 10; x += 17) {
            l.setPen(colour(++i));
            l.setBrush(colour(i * 7));
            const int w = 3 + i % 29, h = 2 + i % 31;
            switch (i % 4) {
            case 0:
                l.rectangle(x, y, x + w, y + h);
                break;
            case 1:
                l.ellipse(x + w, y + h, x, y);
                break;
            case 2:
                l.frameRect(x, y + h, x + w, y);
                break;
            default:
                l.fillRect(x, y, x + w, y + h);
            }
        }
    l.setBrush(rgb(1, 2, 3));
    l.rectangle(-Far, 40, Far, 44);
    l.ellipse(20, -Far, 60, Far);
    return l;
}

// Dots column after column, as the plane draws them, with a trace now and then.
DisplayList columnsOfDots()
{
    DisplayList l = frame();
    for (int i = 0; i < 60; ++i)
        for (int j = 0; j < 70; ++j) {
            l.setPen(i % 2 ? rgb(0, 128, 0) : rgb(255, 0, 0));
            l.setBrush(rgb(255, 255, 255));
            const int x = 5 + i * 3 + j / 20, y = j * 2 + i % 5;
            l.rectangle(x - 2, y - 2, x + 2, y + 2);
            if ((i * 70 + j) % 9 == 0) {
                l.setPen(rgb(255, 255, 0));
                l.moveTo(x, y);
                l.lineTo(x + 40 - j, y + (i % 7) - 3);
            }
        }
    return l;
}

// A position and colours set long before they are used: more primitives in between than a tile
// passes over in one piece.
DisplayList stateFromFarBack()
{
    DisplayList l = frame();
    l.setPen(rgb(200, 10, 10));
    l.moveTo(10, 150);
    l.setBrush(rgb(10, 200, 10));
    for (int k = 0; k < 3000; ++k) l.fillRect(k % 200, 5 + k % 3, k % 200 + 1, 6 + k % 3);
    l.lineTo(190, 12);
    l.lineTo(40, 140);
    for (int k = 0; k < 3000; ++k) l.frameRect(-5, -5, -1, -1);
    l.lineTo(202, 156);
    l.rectangle(60, 60, 120, 100);
    return l;
}

// Thousands of primitives of every kind at random, some far outside.
DisplayList atRandom()
{
    DisplayList l = frame();
    std::mt19937 g(12345);
    auto coordinate = [&](int extent) {
        const int r = static_cast<int>(g() % 100);
        if (r < 3) return r % 2 ? -Far : Far;
        return static_cast<int>(g() % static_cast<unsigned>(extent + 80)) - 40;
    };
    for (int k = 0; k < 6000; ++k) {
        const int x1 = coordinate(W), y1 = coordinate(H), x2 = coordinate(W), y2 = coordinate(H);
        switch (g() % 9) {
        case 0:
            l.setPen(colour(static_cast<int>(g() % 1000)));
            break;
        case 1:
            l.setBrush(colour(static_cast<int>(g() % 1000)));
            break;
        case 2:
            l.fillRect(x1, y1, x1 + static_cast<int>(g() % 20), y1 + static_cast<int>(g() % 20));
            break;
        case 3:
            l.rectangle(x1, y1, x2, y2);
            break;
        case 4:
            l.frameRect(x1, y1, x2, y2);
            break;
        case 5:
            l.ellipse(x1, y1, x1 + static_cast<int>(g() % 50), y1 + static_cast<int>(g() % 50));
            break;
        case 6:
            l.moveTo(x1, y1);
            break;
        default:
            l.lineTo(x2, y2);
        }
    }
    return l;
}

// Squares along one row and down one column in turn, as the eye view draws a plane from above and
// from the side, in colours that change now and then, over each other where the two cross.
DisplayList rowAndColumnInTurn()
{
    DisplayList l = frame();
    for (int k = 0; k < 4000; ++k) {
        if (k % 97 == 0) l.setBrush(colour(k));
        const int x = (k * 7) % (W + 10) - 5, y = (k * 5) % (H + 10) - 5;
        l.fillRect(x - 1, 69, x + 1, 71);
        l.fillRect(99, y - 1, 101, y + 1);
    }
    return l;
}

// Two squares filled in turn and again, as the eye view fills each dot's square from above and
// from the side: a tile holding one of them finds the other beside it between the repeats, and the
// pairs walk the bitmap row by row, so that tiles pay off. Some lie across the edges.
DisplayList squaresAgainInTurn()
{
    DisplayList l = frame();
    for (int k = 0; k < 6000; ++k) {
        if (k % 151 == 0) l.setBrush(colour(k));
        const int m = k / 3, x = (m % 64) * 3 - 4, y = (m / 64) * 5 - 2;
        l.fillRect(x, y, x + 2, y + 2);
        l.fillRect(x + 41, y + 3, x + 43, y + 5);
    }
    return l;
}

// Without a Resize the list draws on the bitmap as it stands.
DisplayList withoutResize()
{
    DisplayList l;
    l.setPen(rgb(9, 9, 9));
    for (int k = 0; k < 200; ++k) {
        l.moveTo(k, 0);
        l.lineTo(W - k, H);
    }
    return l;
}

// A second Resize, to the same size, keeps what was drawn before it.
DisplayList resizedTwice()
{
    DisplayList l = shapes();
    l.resize(W, H);
    l.setPen(rgb(250, 250, 250));
    l.moveTo(0, 0);
    l.lineTo(W, H);
    return l;
}

// The primitive as the list's own call would add it.
void add(DisplayList &l, const Prim &p)
{
    switch (p.kind) {
    case PrimKind::Resize:
        l.resize(p.x1, p.y1);
        break;
    case PrimKind::SetPen:
        l.setPen(p.color);
        break;
    case PrimKind::SetBrush:
        l.setBrush(p.color);
        break;
    case PrimKind::FillRect:
        l.fillRect(p.x1, p.y1, p.x2, p.y2);
        break;
    case PrimKind::Rectangle:
        l.rectangle(p.x1, p.y1, p.x2, p.y2);
        break;
    case PrimKind::FrameRect:
        l.frameRect(p.x1, p.y1, p.x2, p.y2);
        break;
    case PrimKind::Ellipse:
        l.ellipse(p.x1, p.y1, p.x2, p.y2);
        break;
    case PrimKind::MoveTo:
        l.moveTo(p.x1, p.y1);
        break;
    case PrimKind::LineTo:
        l.lineTo(p.x1, p.y1);
        break;
    }
}

Bitmap start()
{
    Bitmap image(Size{W, H});
    image.fill(rgb(90, 60, 30));
    return image;
}

} // namespace

class TestCanvasRaster : public QObject {
    Q_OBJECT
  private slots:
    void bandsMatchOneThread_data()
    {
        QTest::addColumn<DisplayList>("list");
        QTest::newRow("lines of every slope") << fans();
        QTest::newRow("overlapping shapes") << shapes();
        QTest::newRow("dots in columns") << columnsOfDots();
        QTest::newRow("state set far back") << stateFromFarBack();
        QTest::newRow("random") << atRandom();
        QTest::newRow("a row and a column in turn") << rowAndColumnInTurn();
        QTest::newRow("squares again in turn") << squaresAgainInTurn();
        QTest::newRow("without a resize") << withoutResize();
        QTest::newRow("resized twice") << resizedTwice();
        QTest::newRow("nothing but a resize") << [] {
            DisplayList l;
            l.resize(W, H);
            return l;
        }();
    }
    void bandsMatchOneThread()
    {
        QFETCH(DisplayList, list);
        Bitmap expected = start();
        rasterize(list, expected, 1);
        for (int workers : {2, 3, 8, 16}) {
            Bitmap image = start();
            rasterize(list, image, workers);
            QCOMPARE(image.size(), (Size{W, H}));
            QVERIFY2(image == expected, qPrintable(QStringLiteral("%1 workers").arg(workers)));
        }
    }

    // A list drawn while it grows, a piece at a time, leaves the bitmap that drawing it whole does:
    // each piece starts from the colours and the position the ones before it left, a piece may
    // start inside a run of the list or with a Resize, and the pieces recorded apart and joined on
    // (as the epipolar planes are) change runs that were partly drawn.
    void piecesMatchTheWhole_data() { bandsMatchOneThread_data(); }
    void piecesMatchTheWhole()
    {
        QFETCH(DisplayList, list);
        Bitmap expected = start();
        rasterize(list, expected, 1);
        const std::vector<Prim> &prims = list.prims();
        // Pieces of one primitive and of several, on one thread; of a few runs and of many, in tiles.
        const std::pair<std::size_t, int> cuts[] = {{1, 1}, {7, 1}, {100, 1}, {100, 4}, {1500, 4}};
        for (const bool joined : {false, true})
            for (const auto &[piece, workers] : cuts) {
                Bitmap image = start();
                ListPainter painter(image);
                DisplayList growing, part;
                for (std::size_t k = 0; k < prims.size(); ++k) {
                    add(joined ? part : growing, prims[k]);
                    if ((k + 1) % piece != 0 && k + 1 != prims.size()) continue;
                    if (joined) growing.append(part), part.clear();
                    painter.draw(growing, workers);
                }
                QVERIFY2(image == expected, qPrintable(QStringLiteral("pieces of %1%2, %3 workers")
                                                           .arg(piece)
                                                           .arg(joined ? " joined on" : "")
                                                           .arg(workers)));
            }
    }
};

QTEST_MAIN(TestCanvasRaster)
#include "test_canvas_raster.moc"
