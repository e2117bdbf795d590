/*
 * Records short display lists, replays each into a bitmap with rasterize and compares the pixels
 * with expected ones. Most tests are table driven: a data function records a list and its picture
 * for each row, and the test function of the same name replays it and compares text. The ellipse
 * shape test checks general properties instead of fixed pictures. The tests at the end cover what
 * surrounds the drawing: starting colours and position, stored alpha, resizing, and lists that
 * draw on an existing or null bitmap.
 */
#include "render/canvas_raster.h"

#include <QHash>
#include <QtTest>
#include <climits>

using namespace quelm::render;

// The canvas rules pixel by pixel. Pictures are written as rows of characters: '.' background,
// 'p' pen, 'b' brush, '?' any other colour.
//
// Lines: along the major axis step k = 0 … n − 1 (n = max(|dx|, |dy|)) the minor coordinate moves
// by floor((2·k·|dminor| + n) / (2·n)), the exact offset rounded to the nearest pixel with halves
// rounded away from the start. So a line and its reverse need not cover the same pixels.

Q_DECLARE_METATYPE(DisplayList)
Q_DECLARE_METATYPE(Bitmap)
Q_DECLARE_METATYPE(Size)

namespace {

constexpr Rgb Background = rgb(0, 0, 128);
constexpr Rgb Pen = rgb(255, 0, 0);
constexpr Rgb Brush = rgb(0, 255, 0);
constexpr Rgb Black = rgb(0, 0, 0);
constexpr Rgb White = rgb(255, 255, 255);
// Just inside the int range, so Far − 10 and −Far + 100 are still valid ints, while the distance
// from −Far to Far, 4,000,000,000, no longer fits in a signed 32-bit value.
constexpr int Far = 2000000000;

// Every case starts on a 10 × 10 bitmap cleared to the background, with the pen and brush set.
DisplayList canvas10()
{
    DisplayList l;
    l.resize(10, 10);
    // fillRect paints with the brush, so the brush has to hold the background colour for the
    // clearing fill and gets its test colour only afterwards.
    l.setBrush(Background);
    l.fillRect(0, 0, 10, 10);
    l.setPen(Pen);
    l.setBrush(Brush);
    return l;
}

// A colour missing from the names turns into '?', so a stray colour shows up as a mismatch. Tests
// that draw in other colours must pass their own names, as the default ones know only the three of
// canvas10.
QStringList picture(const Bitmap &image,
                    const QHash<Rgb, QChar> &names = {{Background, '.'}, {Pen, 'p'}, {Brush, 'b'}})
{
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x) row += names.value(image.pixel(x, y), '?');
        rows << row;
    }
    return rows;
}

// A 10 × 10 picture with the given rows from row `first` on, background elsewhere.
QStringList rows(int first, const QStringList &given = {})
{
    // The first row plus the number of given rows must not pass 10, because the rows are assigned
    // by index. Nothing pads a given row either, so each has to be written with all ten
    // characters. With no rows given the result is the untouched background.
    QStringList all(10, QString(10, '.'));
    for (int i = 0; i < given.size(); ++i) all[first + i] = given[i];
    return all;
}

QStringList everyRow(const QString &row)
{
    return QStringList(10, row);
}

Bitmap rasterized(const DisplayList &l)
{
    // The bitmap starts out null, so the list has to bring its own resize, as those from canvas10
    // do. Tests that need pixels already in place call rasterize themselves.
    Bitmap image;
    rasterize(l, image);
    return image;
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test of its
// own: it fills the table for the slot with the same name, which then runs once per row.
class TestCanvas : public QObject {
    Q_OBJECT
  private slots:
    void rectangles_data()
    {
        QTest::addColumn<DisplayList>("list");
        QTest::addColumn<QStringList>("expected");
        // The drawing lambda is run here, while the table is being filled, so the row stores a
        // finished list and nothing is rasterized until the test itself runs.
        auto add = [](const char *name, auto draw, const QStringList &expected) {
            DisplayList l = canvas10();
            draw(l);
            QTest::newRow(name) << l << expected;
        };
        // Right and bottom are exclusive: (2, 2, 6, 5) covers columns 2 to 5 and rows 2 to 4. The
        // outline lies inside that area, which leaves two brush pixels in the middle. Every order
        // of the corners must give this same picture.
        const QStringList box = rows(2, {"..pppp....", "..pbbp....", "..pppp...."});
        add(
            "rectangle", [](DisplayList &l) { l.rectangle(2, 2, 6, 5); }, box);
        add(
            "rectangle corners reversed", [](DisplayList &l) { l.rectangle(6, 5, 2, 2); }, box);
        add(
            "rectangle corners mixed", [](DisplayList &l) { l.rectangle(6, 2, 2, 5); }, box);
        add(
            "rectangle corners mixed other way", [](DisplayList &l) { l.rectangle(2, 5, 6, 2); }, box);

        // The same area without an outline: the pen plays no part in fillRect.
        const QStringList filled = rows(2, {"..bbbb....", "..bbbb....", "..bbbb...."});
        add(
            "fillRect", [](DisplayList &l) { l.fillRect(2, 2, 6, 5); }, filled);
        add(
            "fillRect corners reversed", [](DisplayList &l) { l.fillRect(6, 5, 2, 2); }, filled);

        // Only the border is painted, so the two pixels inside keep the background instead of
        // being filled.
        const QStringList framed = rows(2, {"..bbbb....", "..b..b....", "..bbbb...."});
        add(
            "frameRect in the brush colour", [](DisplayList &l) { l.frameRect(2, 2, 6, 5); }, framed);
        add(
            "frameRect corners reversed", [](DisplayList &l) { l.frameRect(6, 5, 2, 2); }, framed);
        // Rows 7 to 8 exclusive are a single row, where the top and bottom edges of the frame fall
        // together.
        add(
            "frameRect one row", [](DisplayList &l) { l.frameRect(1, 7, 5, 8); }, rows(7, {".bbbb....."}));

        // Column 3 is the left and the right edge at once, so no interior remains for the brush.
        add(
            "rectangle one column", [](DisplayList &l) { l.rectangle(3, 1, 4, 5); },
            rows(1, {"...p......", "...p......", "...p......", "...p......"}));
        add(
            "rectangle 2 x 2 is all outline", [](DisplayList &l) { l.rectangle(1, 1, 3, 3); },
            rows(1, {".pp.......", ".pp......."}));
        add(
            "rectangle 3 x 3", [](DisplayList &l) { l.rectangle(0, 0, 3, 3); },
            rows(0, {"ppp.......", "pbp.......", "ppp......."}));
        // One extent of zero is enough to draw nothing, not even an outline: the rectangle and the
        // ellipse have no width, the fill no height, the frame neither.
        add(
            "empty areas draw nothing",
            [](DisplayList &l) {
                l.rectangle(3, 3, 3, 8);
                l.fillRect(2, 5, 8, 5);
                l.frameRect(4, 4, 4, 4);
                l.ellipse(1, 1, 1, 6);
            },
            rows(0));

        add(
            "rectangle at the right and bottom edges", [](DisplayList &l) { l.rectangle(7, 7, 10, 10); },
            rows(7, {".......ppp", ".......pbp", ".......ppp"}));
        // The true outline ends at column 10 and row 10, just off the bitmap, so pixel (9, 9) is
        // interior and takes the brush. Clipping must not pull the outline in to the bitmap's
        // edge.
        add(
            "rectangle over the right and bottom edges", [](DisplayList &l) { l.rectangle(8, 8, 11, 11); },
            rows(8, {"........pp", "........pb"}));
        // The left and top edges lie outside; what remains is the right edge in column 2, the
        // bottom edge in row 3 and the interior between them and the bitmap's corner.
        add(
            "rectangle over the left and top edges", [](DisplayList &l) { l.rectangle(-3, -2, 3, 4); },
            rows(0, {"bbp.......", "bbp.......", "bbp.......", "ppp......."}));
        // Each area touches the bitmap without entering it: a left edge of 10 is one past the last
        // column, and an exclusive right edge of 0 ends at column −1. An off-by-one in clipping
        // would show here.
        add(
            "areas just outside",
            [](DisplayList &l) {
                l.fillRect(10, 0, 20, 10);
                l.rectangle(-5, -5, 0, 0);
                l.rectangle(0, 10, 10, 12);
                l.frameRect(-3, 0, 0, 10);
            },
            rows(0));
        // All four edges are far outside, so only interior is visible.
        add(
            "rectangle over the whole plane", [](DisplayList &l) { l.rectangle(-Far, -Far, Far, Far); },
            everyRow("bbbbbbbbbb"));
        // The width is 2^32 − 1, so working it out in int would overflow.
        add(
            "rectangle of the widest coordinates",
            [](DisplayList &l) { l.rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX); }, everyRow("bbbbbbbbbb"));
        // The sides do not fit in an int at all. Rows 3 and 4 are the top and bottom edges of a
        // band two rows high, so both are pen from side to side.
        add(
            "rectangle beyond the coordinate range",
            [](DisplayList &l) { l.rectangle(-1000000000000LL, 3, 1000000000000LL, 5); },
            rows(3, {"pppppppppp", "pppppppppp"}));
        add(
            "rectangle as a far band", [](DisplayList &l) { l.rectangle(-Far, 4, Far, 6); },
            rows(4, {"pppppppppp", "pppppppppp"}));
        // Only the left edge, column 5, and the bottom edge, row 2, cross the bitmap; the other
        // two edges are far away.
        add(
            "rectangle with a far corner", [](DisplayList &l) { l.rectangle(5, -Far, Far, 3); },
            rows(0, {".....pbbbb", ".....pbbbb", ".....ppppp"}));
        add(
            "frameRect around the whole plane", [](DisplayList &l) { l.frameRect(-Far, -Far, Far, Far); },
            rows(0));
        // The top edge in row 2 and the right edge in column 4 are visible. The left and bottom
        // edges must not appear along the bitmap's own sides.
        add(
            "frameRect with far corners", [](DisplayList &l) { l.frameRect(-Far, 2, 5, Far); },
            rows(2, {"bbbbb.....", "....b.....", "....b.....", "....b.....", "....b.....", "....b.....",
                     "....b.....", "....b....."}));
        add(
            "later shapes cover earlier ones",
            [](DisplayList &l) {
                l.fillRect(0, 0, 4, 4);
                l.setBrush(Background);
                l.fillRect(1, 1, 3, 3);
            },
            rows(0, {"bbbb......", "b..b......", "b..b......", "bbbb......"}));
        // A square filled again is drawn again, unless nothing but squares of the same brush came
        // between.
        add(
            "a square filled again in another brush",
            [](DisplayList &l) {
                l.fillRect(1, 1, 3, 3);
                l.setBrush(Pen);
                l.fillRect(1, 1, 3, 3);
            },
            rows(1, {".pp.......", ".pp......."}));
        // If the third call were passed over as a repeat of the first, the outline would still
        // show inside the square, for example at pixel (2, 2).
        add(
            "a square filled again over an outline",
            [](DisplayList &l) {
                l.fillRect(1, 1, 5, 5);
                l.rectangle(2, 2, 6, 6);
                l.fillRect(1, 1, 5, 5);
            },
            rows(1, {".bbbb.....", ".bbbbp....", ".bbbbp....", ".bbbbp....", "..pppp...."}));
        // The brush is back to its first colour when the square is repeated, so comparing only the
        // square and the current brush would not do: pixel (3, 3) was painted in the other colour
        // in between.
        add(
            "a square filled again over another brush",
            [](DisplayList &l) {
                l.fillRect(1, 1, 5, 5);
                l.setBrush(Pen);
                l.fillRect(3, 3, 7, 7);
                l.setBrush(Brush);
                l.fillRect(1, 1, 5, 5);
            },
            rows(1, {".bbbb.....", ".bbbb.....", ".bbbbpp...", ".bbbbpp...", "...pppp...", "...pppp..."}));
        add(
            "squares filled again among others of the same brush",
            [](DisplayList &l) {
                for (int k = 0; k < 3; ++k) l.fillRect(1, 1, 3, 3), l.fillRect(6, 6, 8, 8);
                l.fillRect(4, 0, 6, 2);
                l.fillRect(1, 1, 3, 3);
            },
            rows(0, {"....bb....", ".bb.bb....", ".bb.......", "..........", "..........", "..........",
                     "......bb..", "......bb.."}));
        // Only a 2 × 2 part of each square is on the bitmap, and the second brush has to replace
        // the first there too.
        add(
            "a square filled again over the edge",
            [](DisplayList &l) {
                l.fillRect(8, 8, 12, 12);
                l.setBrush(Pen);
                l.fillRect(8, 8, 12, 12);
            },
            rows(8, {"........pp", "........pp"}));
    }
    void rectangles()
    {
        QFETCH(DisplayList, list);
        QFETCH(QStringList, expected);
        // Comparing lists of strings makes a failure name the first row that differs.
        QCOMPARE(picture(rasterized(list)), expected);
    }

    void lines_data()
    {
        QTest::addColumn<DisplayList>("list");
        QTest::addColumn<QStringList>("expected");
        auto add = [](const char *name, auto draw, const QStringList &expected) {
            DisplayList l = canvas10();
            draw(l);
            QTest::newRow(name) << l << expected;
        };
        // The returned lambda copies the coordinates, since it runs after this call has ended and
        // its parameters are gone.
        auto segment = [](int x0, int y0, int x1, int y1) {
            return [=](DisplayList &l) {
                l.moveTo(x0, y0);
                l.lineTo(x1, y1);
            };
        };
        // The target pixel is left out, so the way down from row 1 to row 6 covers rows 1 to 5 and
        // the way up covers rows 6 to 2: the same five-pixel column, one row lower.
        const QStringList column4 = {"....p.....", "....p.....", "....p.....", "....p....."};
        add("horizontal", segment(2, 3, 7, 3), rows(3, {"..ppppp..."}));
        add("horizontal leftward", segment(7, 3, 2, 3), rows(3, {"...ppppp.."}));
        add("vertical", segment(4, 1, 4, 6), rows(1, column4 + QStringList{"....p....."}));
        add("vertical upward", segment(4, 6, 4, 1), rows(2, column4 + QStringList{"....p....."}));
        add("diagonal", segment(1, 1, 5, 5),
            rows(1, {".p........", "..p.......", "...p......", "....p....."}));
        add("diagonal up and left", segment(8, 1, 4, 5),
            rows(1, {"........p.", ".......p..", "......p...", ".....p...."}));
        // Offsets floor((6k + 8) / 16) for k = 0 … 7; k = 4 is the tie 1.5, taken as 2.
        add("shallow", segment(0, 0, 8, 3),
            rows(0, {"pp........", "..pp......", "....ppp...", ".......p.."}));
        // The offsets are again 0, 0, 1, 1, 2, 2, 2, 3, but counted from the other end. At the
        // tie, column 4, the line lies in row 3 − 2 = 1, where the forward line has row 2.
        add("shallow reversed", segment(8, 3, 0, 0),
            rows(0, {".p........", "..ppp.....", ".....pp...", ".......pp."}));
        // Offsets floor((6k + 9) / 18) for k = 0 … 8.
        add("steep", segment(2, 0, 5, 9),
            rows(0, {"..p.......", "..p.......", "...p......", "...p......", "...p......", "....p.....",
                     "....p.....", "....p.....", ".....p...."}));
        // With n = 2 and a minor distance of 1, step 1 gives floor(4 / 4) = 1, so the second pixel
        // is (2, 1). In the reversed line below the same step leads from (2, 2) to (1, 1).
        add("steep tie rounds away from the start", segment(1, 0, 2, 2),
            rows(0, {".p........", "..p......."}));
        add("steep tie reversed", segment(2, 2, 1, 0), rows(1, {".p........", "..p......."}));
        add("one pixel", segment(6, 6, 7, 7), rows(6, {"......p..."}));
        // Here n is 0, so there is no step at all, not even for the starting pixel.
        add("zero length draws nothing", segment(3, 3, 3, 3), rows(0));
        // Each lineTo leaves the position at its target. The corner pixel that one segment leaves
        // out is therefore drawn as the start of the next, and only the last target, (1, 5), stays
        // background.
        add(
            "polyline",
            [](DisplayList &l) {
                l.moveTo(1, 1);
                l.lineTo(5, 1);
                l.lineTo(5, 5);
                l.lineTo(1, 5);
            },
            rows(1, {".ppppp....", ".....p....", ".....p....", ".....p....", "..pppp...."}));
        // Without a moveTo the position is (0, 0).
        add(
            "starts at the origin", [](DisplayList &l) { l.lineTo(3, 0); }, rows(0, {"ppp......."}));
        // The line still starts from (1, 8), although a rectangle and an ellipse were drawn after
        // the moveTo.
        add(
            "shapes leave the position alone",
            [](DisplayList &l) {
                l.moveTo(1, 8);
                l.rectangle(3, 3, 5, 5);
                l.ellipse(6, 0, 8, 2);
                l.lineTo(4, 8);
            },
            rows(0, {"......pp..", "......pp..", "..........", "...pp.....", "...pp.....", "..........",
                     "..........", "..........", ".ppp......"}));

        add("leaving the bitmap", segment(7, 2, 13, 2), rows(2, {".......ppp"}));
        add("entering from the right", segment(12, 8, -3, 8), rows(8, {"pppppppppp"}));
        // Four lines that miss the bitmap: below it, above it, above it with far ends, and down
        // column 10, the first one outside.
        add(
            "outside",
            [](DisplayList &l) {
                l.moveTo(-5, 20);
                l.lineTo(30, 25);
                l.moveTo(0, -5);
                l.lineTo(10, -3);
                l.moveTo(-Far, -3);
                l.lineTo(Far, -1);
                l.moveTo(10, 0);
                l.lineTo(10, 10);
            },
            rows(0));
        add("far horizontal", segment(-Far, 4, Far, 4), rows(4, {"pppppppppp"}));
        add("far vertical upward", segment(6, Far, 6, -Far), everyRow("......p..."));
        // The line has 2^32 − 1 steps, the most that int coordinates can ask for.
        add("widest horizontal", segment(INT_MIN, 2, INT_MAX, 2), rows(2, {"pppppppppp"}));
        add("far diagonal", segment(-Far, -Far, Far, Far),
            rows(0, {"p.........", ".p........", "..p.......", "...p......", "....p.....", ".....p....",
                     "......p...", ".......p..", "........p.", ".........p"}));
        // Offset at column x is floor((2·(x + 2e9)·3999999990 + 4e9) / 8e9) = 2e9 + x − 5 for x ≥ 5:
        // the products need more than 64 bits.
        add("far and nearly diagonal", segment(-Far, -Far, Far, Far - 10),
            rows(0, {".....p....", "......p...", ".......p..", "........p.", ".........p"}));
        // Offset floor((4·(y + 2e9) + 4e9) / 8e9) = 1 on every row.
        add("far and steep", segment(3, -Far, 5, Far), everyRow("....p....."));
    }
    void lines()
    {
        QFETCH(DisplayList, list);
        QFETCH(QStringList, expected);
        QCOMPARE(picture(rasterized(list)), expected);
    }

    // Pixels whose centre lies inside the ellipse through the box's edges; every row keeps its middle
    // pixel(s) and the middle row(s) the full width; the outline is every such pixel with a 4-neighbour
    // outside the shape.
    void ellipses_data()
    {
        QTest::addColumn<DisplayList>("list");
        QTest::addColumn<QStringList>("expected");
        auto add = [](const char *name, auto draw, const QStringList &expected) {
            DisplayList l = canvas10();
            draw(l);
            QTest::newRow(name) << l << expected;
        };
        // 5 × 5: X² + Y² ≤ 25 in doubled coordinates leaves out the corners.
        add(
            "circle 5", [](DisplayList &l) { l.ellipse(0, 0, 5, 5); },
            rows(0, {".ppp......", "pbbbp.....", "pbbbp.....", "pbbbp.....", ".ppp......"}));
        // 6 × 4: 4X² + 9Y² ≤ 144; the outer rows keep |X| ≤ 3.
        const QStringList wide = rows(2, {"..pppp....", ".pbbbbp...", ".pbbbbp...", "..pppp...."});
        add(
            "ellipse 6 x 4", [](DisplayList &l) { l.ellipse(1, 2, 7, 6); }, wide);
        add(
            "ellipse corners reversed", [](DisplayList &l) { l.ellipse(7, 6, 1, 2); }, wide);
        // The end rows would be empty by the centre test alone.
        add(
            "tall and thin reaches its ends", [](DisplayList &l) { l.ellipse(4, 0, 6, 9); },
            rows(0, QStringList(9, "....pp....")));
        add(
            "flat reaches its sides", [](DisplayList &l) { l.ellipse(0, 4, 9, 6); },
            rows(4, {"ppppppppp.", "ppppppppp."}));
        // This is the 5 × 5 circle moved up and left by two, so the picture is its last three rows
        // and columns. Pixels cut by the bitmap's edge stay brush, as their neighbours outside
        // still belong to the shape.
        add(
            "over the left and top edges", [](DisplayList &l) { l.ellipse(-2, -2, 3, 3); },
            rows(0, {"bbp.......", "bbp.......", "pp........"}));
        add(
            "inside of a far circle", [](DisplayList &l) { l.ellipse(-Far, -Far, Far, Far); },
            everyRow("bbbbbbbbbb"));
        // Near the middle of so tall an ellipse the sides run straight down columns 0 and 9, and
        // the pixels between them have all four neighbours inside the shape.
        add(
            "sides of a far tall ellipse", [](DisplayList &l) { l.ellipse(0, -1000000000, 10, 1000000000); },
            everyRow("pbbbbbbbbp"));
        // The ellipse ends 100 columns after −Far, so nothing of it comes near the bitmap.
        add(
            "far outside", [](DisplayList &l) { l.ellipse(-Far, -Far, -Far + 100, Far); }, rows(0));
    }
    void ellipses()
    {
        QFETCH(DisplayList, list);
        QFETCH(QStringList, expected);
        QCOMPARE(picture(rasterized(list)), expected);
    }

    void ellipseShape_data()
    {
        QTest::addColumn<QRect>("box"); // columns left … right, rows top … bottom, inclusive
        // The boxes mix odd and even sides, single pixels, thin strips and the full bitmap. Each
        // has to fit in 20 × 20: a clipped ellipse would fail the symmetry and edge checks.
        for (const QRect &box :
             {QRect(3, 3, 1, 1), QRect(2, 2, 1, 6), QRect(2, 2, 6, 1), QRect(2, 2, 2, 2), QRect(2, 2, 3, 3),
              QRect(1, 2, 7, 5), QRect(1, 1, 8, 8), QRect(4, 1, 2, 17), QRect(1, 4, 17, 2),
              QRect(2, 1, 15, 16), QRect(1, 3, 13, 4), QRect(0, 0, 20, 20), QRect(0, 0, 19, 20)})
            QTest::newRow(qPrintable(QString("%1 x %2").arg(box.width()).arg(box.height()))) << box;
    }
    void ellipseShape()
    {
        QFETCH(QRect, box);
        DisplayList l;
        l.resize(20, 20);
        l.setBrush(Background);
        l.fillRect(0, 0, 20, 20);
        l.setPen(Pen);
        l.setBrush(Brush);
        // QRect's right and bottom are inclusive while ellipse takes exclusive ones: the 7 × 5 box
        // at (1, 2) has right 7 and bottom 6 and is drawn as (1, 2, 8, 7).
        l.ellipse(box.left(), box.top(), box.right() + 1, box.bottom() + 1);
        const Bitmap image = rasterized(l);
        // Everything that is not background counts as the shape. Positions off the bitmap count as
        // outside, so an ellipse touching the border has its outline there and the neighbour tests
        // below never read past the pixels.
        auto in = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < 20 && y < 20 && image.pixel(x, y) != Background;
        };
        bool left = false, right = false, top = false, bottom = false;
        for (int y = 0; y < 20; ++y) {
            int runs = 0;
            for (int x = 0; x < 20; ++x) {
                if (!in(x, y)) continue;
                // A run starts at a shape pixel whose left neighbour is outside, so a hole or gap
                // in the row would count a second run.
                if (!in(x - 1, y)) ++runs;
                QVERIFY2(box.contains(x, y), qPrintable(QString("(%1, %2) outside the box").arg(x).arg(y)));
                // The mirror of x is left + right − x: in columns 1 to 7, column 2 pairs with
                // column 6. The check above has placed x inside the box, so the mirrored pixel is
                // inside it as well. Comparing colours makes the outline symmetric too, not just
                // the shape.
                QCOMPARE(image.pixel(x, y), image.pixel(box.left() + box.right() - x, y));
                QCOMPARE(image.pixel(x, y), image.pixel(x, box.top() + box.bottom() - y));
                const bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
                QCOMPARE(image.pixel(x, y), edge ? Pen : Brush);
                // These flags gather over the whole picture and are tested after the loops: the
                // shape must reach all four sides of its box.
                left |= x == box.left();
                right |= x == box.right();
                top |= y == box.top();
                bottom |= y == box.bottom();
            }
            QVERIFY(runs <= 1);
            // Inside the box each row must hold exactly one run, so no row may be empty, not even
            // the first and last of a thin ellipse.
            if (y >= box.top() && y <= box.bottom()) QCOMPARE(runs, 1);
        }
        QVERIFY(left && right && top && bottom);
    }

    void startsWithBlackPenWhiteBrush()
    {
        // No colour is set, so the picture shows the defaults: a white fill, a black outline
        // around the white pixel (2, 2), and a black line from the origin down column 0 that stops
        // before row 4.
        DisplayList l;
        l.resize(5, 5);
        l.fillRect(0, 0, 5, 5);
        l.rectangle(1, 1, 4, 4);
        l.lineTo(0, 4);
        const QHash<Rgb, QChar> names = {{Black, 'k'}, {White, 'w'}};
        QCOMPARE(picture(rasterized(l), names), QStringList({"kwwww", "kkkkw", "kkwkw", "kkkkw", "wwwww"}));
    }

    void eachReplayStartsAfresh()
    {
        DisplayList first;
        first.resize(5, 5);
        first.setPen(Pen);
        first.setBrush(Brush);
        first.moveTo(4, 4);
        Bitmap image;
        rasterize(first, image);
        // The second list has no resize and draws on the first one's 5 × 5 bitmap. Had the first
        // list's colours or its position (4, 4) carried over, the picture would not be white with
        // black at (0, 0) and (1, 0).
        DisplayList second;
        second.fillRect(0, 0, 5, 5);
        second.lineTo(2, 0);
        rasterize(second, image);
        const QHash<Rgb, QChar> names = {{Black, 'k'}, {White, 'w'}};
        QCOMPARE(picture(image, names), QStringList({"kkwww", "wwwww", "wwwww", "wwwww", "wwwww"}));
    }

    void colorsAreStoredOpaque()
    {
        DisplayList l;
        l.resize(2, 1);
        // The top bytes given are 00 and 12; both have to be stored as ff. The pixels are read raw
        // from the row so that all 32 bits are compared.
        l.setPen(0x00ff0000);
        l.setBrush(0x1200ff00);
        l.fillRect(1, 0, 2, 1);
        l.lineTo(1, 0);
        const Bitmap image = rasterized(l);
        const Rgb *row = image.row(0);
        QCOMPARE(row[0], 0xffff0000u);
        QCOMPARE(row[1], 0xff00ff00u);
    }

    void resizeGivesTheSize_data()
    {
        QTest::addColumn<Bitmap>("before");
        QTest::addColumn<DisplayList>("list");
        QTest::addColumn<Size>("size");
        DisplayList six;
        six.resize(6, 2);
        QTest::newRow("from null") << Bitmap() << six << Size{6, 2};
        QTest::newRow("from another size") << Bitmap(Size{4, 3}) << six << Size{6, 2};
        QTest::newRow("from the same size") << Bitmap(Size{6, 2}) << six << Size{6, 2};
        // The fill comes between two resizes and must not affect the final size, which the second
        // resize alone decides.
        DisplayList twice;
        twice.resize(3, 3);
        twice.fillRect(0, 0, 3, 3);
        twice.resize(4, 2);
        QTest::newRow("the last one counts") << Bitmap() << twice << Size{4, 2};
        // One extent of zero makes the whole size 0 × 0, not 0 × 7, and the drawing calls that
        // follow have no pixels to touch.
        DisplayList none;
        none.resize(0, 7);
        none.fillRect(0, 0, 5, 5);
        none.lineTo(5, 5);
        QTest::newRow("to nothing") << Bitmap(Size{4, 3}) << none << Size{0, 0};
        // Negative extents end as the same null bitmap.
        DisplayList negative;
        negative.resize(-3, -3);
        negative.ellipse(0, 0, 4, 4);
        QTest::newRow("negative") << Bitmap(Size{4, 3}) << negative << Size{0, 0};
    }
    void resizeGivesTheSize()
    {
        QFETCH(Bitmap, before);
        QFETCH(DisplayList, list);
        QFETCH(Size, size);
        Bitmap image = before;
        rasterize(list, image);
        QCOMPARE(image.size(), size);
        // A bitmap is null exactly when its size is empty, so both are checked against the same
        // expected size.
        QCOMPARE(image.isNull(), size.empty());
    }

    void resizeToTheSameSizeKeepsTheBuffer()
    {
        Bitmap image(Size{10, 10});
        image.fill(Background);
        // The address is kept because comparing pixels could not tell the old buffer from a new
        // one with the same contents. The fill with the default white brush then shows that the
        // drawing really went into it.
        const Rgb *buffer = image.bits();
        DisplayList l;
        l.resize(10, 10);
        l.fillRect(0, 0, 1, 1);
        rasterize(l, image);
        QCOMPARE(image.bits(), buffer);
        QCOMPARE(image.pixel(0, 0), White);
    }

    void withoutResizeDrawsOnTheBitmap()
    {
        Bitmap image(Size{10, 10});
        image.fill(Background);
        DisplayList l;
        l.setBrush(Brush);
        l.fillRect(2, 2, 4, 4);
        rasterize(l, image);
        QCOMPARE(picture(image), rows(2, {"..bb......", "..bb......"}));
    }

    void withoutResizeKeepsThePictureAround()
    {
        Bitmap image(Size{3, 2});
        image.fill(White);
        DisplayList l;
        l.setBrush(Brush);
        l.fillRect(0, 0, 1, 1);
        rasterize(l, image);
        // Only the one filled pixel changes. White needs a name here, since the default names
        // would turn it into '?'.
        QCOMPARE(picture(image, {{White, 'w'}, {Brush, 'b'}}), QStringList({"bww", "www"}));
    }

    void withoutResizeANullBitmapStaysNull()
    {
        // One call of each drawing kind and no resize: drawing alone must not give a bitmap a
        // size.
        DisplayList l;
        l.fillRect(0, 0, 5, 5);
        l.rectangle(0, 0, 5, 5);
        l.frameRect(0, 0, 5, 5);
        l.ellipse(0, 0, 5, 5);
        l.lineTo(5, 5);
        Bitmap image;
        rasterize(l, image);
        QVERIFY(image.isNull());
    }

    void listSizeIsTheLastResize()
    {
        DisplayList l;
        // A list without a resize has no size of its own, which is reported as an empty optional
        // and not as a size of 0 × 0.
        QVERIFY(!listSize(l));
        l.resize(3, 4);
        l.fillRect(0, 0, 1, 1);
        l.resize(7, 5);
        QCOMPARE(listSize(l), std::optional(Size{7, 5}));
    }
};

// This supplies main for the test program. The moc output is included below because the class with
// Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestCanvas)
#include "test_canvas.moc"
