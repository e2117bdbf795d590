/*
 * Checks the picture of the two eyes that drawEyes records in a DisplayList, command by command
 * instead of pixel by pixel. The tests put ticks into a TestStore and angles or plane dots into a
 * ProgramState, draw once, and read the list back: segments replays it to pair lines with their
 * pens, while ofKind and box work on the raw commands. Lines and fills are found by position, so
 * the drawing order is part of what is tested: the frames, 37 fan lines, four lines of sight, and
 * the dots last. Outside sizeUnit the bitmap is 300 x 123.
 */
#include "chain/paint_eyes.h"
#include "support/replay.h"
#include "support/test_store.h"

#include <QtTest>
#include <algorithm>
#include <numbers>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;

// The data column and QFETCH in sizeUnit need Size as a metatype. The macro has to stand at global
// scope, after the using directives that make the name Size visible.
Q_DECLARE_METATYPE(Size)
using namespace quelm::chain;

namespace {

constexpr Rgb black = rgb(0, 0, 0);
constexpr Rgb white = rgb(255, 255, 255);
constexpr Rgb silver = rgb(192, 192, 192);
// Green marks the left eye's lines of sight and red the right eye's.
constexpr Rgb green = rgb(0, 128, 0);
constexpr Rgb red = rgb(255, 0, 0);

// The test rows give degrees, while ProgramState holds its angles in radians.
double rad(double degrees)
{
    return degrees / 180.0 * std::numbers::pi;
}

// A drawn line in bitmap pixels, y growing downwards. The ends keep their drawing direction, on
// which the signs in linesOfSight depend.
struct Segment {
    Rgb pen;
    QPoint from, to;
};

// The lines of a list in drawing order, with the pen that drew each.
QList<Segment> segments(const DisplayList &list)
{
    QList<Segment> out;
    // A LineTo carries just its end in x1, y1; the replay adds the start point and the pen in
    // force.
    for (const Drawn &d : replayed(list))
        if (d.kind == PrimKind::LineTo) out << Segment{d.pen, d.from, {d.x1, d.y1}};
    return out;
}

// This reads the raw commands, so unlike segments it does not know the pen or brush in force.
QList<Prim> ofKind(const DisplayList &list, PrimKind kind)
{
    QList<Prim> out;
    for (const Prim &p : list.prims())
        if (p.kind == kind) out << p;
    return out;
}

QRect box(const Prim &p)
{
    // QRect takes the two corners as given, without sorting them, so a frame recorded from right
    // to left matches only one with the same corner order.
    return QRect(QPoint(p.x1, p.y1), QPoint(p.x2, p.y2));
}

// The fan is drawn first of all lines: k = -18 … 18.
Segment fanLine(const DisplayList &list, int k)
{
    // Neighbouring lines are 5 degrees apart: k = 0 is index 18, and k = 9 is 45 degrees at index
    // 27. A k above 18 would run into the lines of sight, which start at index 37.
    return segments(list).at(k + 18);
}

} // namespace

class TestEyeView : public QObject {
    Q_OBJECT
  private slots:
    // The controls stay at the store's defaults, so the expected dots also rely on the plane being
    // shown by default.
    void smallBitmapCompletely()
    {
        TestStore c;
        ProgramState state;
        state.planeDots.resize(2, 1);
        state.planeDots.at(0, 0) = {11, 0, 0};
        // Compared with the first dot this one lies 5 to the left and 5 up, as y grows to the
        // right and z downwards. Its squares below are therefore 32 pixels further left in the top
        // view (87 to 55) and 32 higher in the side view (60 to 28).
        state.planeDots.at(1, 0) = {11, -5, -5};
        DisplayList list;
        drawEyes(c, state, Size{300, 123}, list);

        // R = 123 / 1.1, r = 0.07 R, centre (150, 61).
        DisplayList expected;
        expected.resize(300, 123);
        expected.setPen(black);
        expected.setBrush(white);
        expected.fillRect(0, 0, 300, 123);
        // Offsets are floored before the centre is added. With R = 111.8 the left edge is 150 +
        // floor(-1.05 R) = 150 - 118 = 32, and the top is 61 + floor(-R / 2) = 61 - 56 = 5.
        expected.rectangle(32, 5, 144, 116);
        // The side view's frame is recorded with its right edge first; sorted corners would fail
        // the comparison.
        expected.rectangle(267, 5, 155, 116);
        const auto &prims = list.prims();
        // Ends the test on a short list before the loop indexes into it.
        QVERIFY(prims.size() > 7);
        for (std::size_t n = 0; n < expected.prims().size(); ++n) {
            const Prim &a = prims[n], &e = expected.prims()[n];
            QCOMPARE(a.kind, e.kind);
            QCOMPARE(a.color, e.color);
            QCOMPARE(box(a), box(e));
        }

        const QList<Segment> lines = segments(list);
        QCOMPARE(lines.size(), 37 + 4);
        for (int k = 0; k < 37; ++k) QCOMPARE(lines[k].pen, silver);
        // With the left eye level the alignment offset is zero.
        QCOMPARE(fanLine(list, 0).from, QPoint(267, 61));
        QCOMPARE(fanLine(list, 0).to, QPoint(155, 61));
        // A tangent is of no use at 90 degrees, so both outermost lines become the same upright
        // line through the eye.
        QCOMPARE(fanLine(list, -18).from, QPoint(166, 5));
        QCOMPARE(fanLine(list, -18).to, QPoint(166, 116));
        QCOMPARE(fanLine(list, 18).from, QPoint(166, 5));
        // 45 degrees: 0.9 R ahead and 0.1 R behind the centre.
        QCOMPARE(fanLine(list, 9).from, QPoint(267, 161));
        QCOMPARE(fanLine(list, 9).to, QPoint(155, 49));
        QCOMPARE(fanLine(list, -9).from, QPoint(267, -40));
        QCOMPARE(fanLine(list, -9).to, QPoint(155, 72));

        QCOMPARE(lines[37].pen, green);
        // The line starts at the rear edge of the eye's circle, row 113, and ends above the
        // bitmap: it is not clipped to the frame.
        QCOMPARE(lines[37].from, QPoint(66, 113));
        QCOMPARE(lines[37].to, QPoint(66, -12));
        QCOMPARE(lines[38].pen, green);
        QCOMPARE(lines[38].from, QPoint(158, 61));
        QCOMPARE(lines[38].to, QPoint(284, 61));
        QCOMPARE(lines[39].pen, red);
        QCOMPARE(lines[39].from, QPoint(110, 113));
        QCOMPARE(lines[39].to, QPoint(110, -12));
        QCOMPARE(lines[40].pen, red);
        QCOMPARE(lines[40].from, QPoint(158, 61));
        QCOMPARE(lines[40].to, QPoint(284, 61));

        const QList<Prim> circles = ofKind(list, PrimKind::Ellipse);
        QCOMPARE(circles.size(), 4);
        QCOMPARE(box(circles[0]), QRect(QPoint(58, 97), QPoint(73, 113)));
        QCOMPARE(box(circles[1]), QRect(QPoint(158, 54), QPoint(174, 68)));
        QCOMPARE(box(circles[2]), QRect(QPoint(103, 97), QPoint(118, 113)));
        QCOMPARE(box(circles[3]), QRect(QPoint(158, 54), QPoint(174, 68)));

        // Dots: 2 × 2 pixels about the drawn point, after the background fill.
        const QList<Prim> fills = ofKind(list, PrimKind::FillRect);
        QCOMPARE(fills.size(), 1 + 4);
        // A dot's top-view square comes first and its side-view square second, before the next
        // dot's pair.
        QCOMPARE(box(fills[1]), QRect(QPoint(87, 34), QPoint(89, 36)));
        QCOMPARE(box(fills[2]), QRect(QPoint(236, 60), QPoint(238, 62)));
        QCOMPARE(box(fills[3]), QRect(QPoint(55, 34), QPoint(57, 36)));
        QCOMPARE(box(fills[4]), QRect(QPoint(236, 28), QPoint(238, 30)));
        QCOMPARE(prims.back().kind, PrimKind::FillRect);
        // The brush in force for the dots is black (a colour already in force is not recorded twice).
        const auto lastBrush = std::find_if(prims.rbegin(), prims.rend(),
                                            [](const Prim &p) { return p.kind == PrimKind::SetBrush; });
        QVERIFY(lastBrush != prims.rend());
        QCOMPARE(lastBrush->color, black);
    }

    // R is the smaller of H / 1.1 and W / 2.2, so that both views fit. For 300 x 200 that is the
    // smaller of 181.8 and 136.4.
    void sizeUnit_data()
    {
        QTest::addColumn<Size>("size");
        QTest::addColumn<QRect>("topBox");
        // Wide: R = H / 1.1.
        QTest::newRow("wide 400 x 100") << Size{400, 100} << QRect(QPoint(104, 4), QPoint(195, 95));
        QTest::newRow("wide 1000 x 300") << Size{1000, 300} << QRect(QPoint(213, 13), QPoint(486, 286));
        // Narrow: R = W / 2.2.
        QTest::newRow("narrow 300 x 200") << Size{300, 200} << QRect(QPoint(6, 31), QPoint(143, 168));
    }
    void sizeUnit()
    {
        QFETCH(Size, size);
        QFETCH(QRect, topBox);
        TestStore c;
        ProgramState state;
        DisplayList list;
        drawEyes(c, state, size, list);
        QCOMPARE(list.prims().front().kind, PrimKind::Resize);
        QCOMPARE(list.prims().front().x1, size.width);
        QCOMPARE(list.prims().front().y1, size.height);
        // The top view's frame is the first rectangle. For 300 x 200 its left edge is 150 +
        // floor(-1.05 * 136.4) = 150 - 144 = 6.
        QCOMPARE(box(ofKind(list, PrimKind::Rectangle).first()), topBox);
    }

    // A fan line's angle is 5k degrees, plus the left eye's vertical angle when DrAlignX is
    // ticked. At 90 degrees or beyond, the upright line replaces the sloping one.
    void steepFanLines_data()
    {
        QTest::addColumn<bool>("align");
        QTest::addColumn<double>("leftVertical");
        QTest::addColumn<double>("rightVertical");
        QTest::addColumn<int>("k");
        QTest::addColumn<bool>("vertical");
        QTest::newRow("unaligned -18") << false << 0.0 << 0.0 << -18 << true;
        QTest::newRow("unaligned 18") << false << 0.0 << 0.0 << 18 << true;
        QTest::newRow("unaligned 17") << false << 0.0 << 0.0 << 17 << false;
        QTest::newRow("unaligned ignores the left eye") << false << 10.0 << 0.0 << 16 << false;
        QTest::newRow("aligned 16") << true << 10.0 << 0.0 << 16 << true;
        QTest::newRow("aligned 17") << true << 10.0 << 0.0 << 17 << true;
        // 90 + 10 = 100 degrees. The tangent changes sign past 90, so without the limit this line
        // would slope the opposite way.
        QTest::newRow("aligned 18") << true << 10.0 << 0.0 << 18 << true;
        QTest::newRow("aligned 15") << true << 10.0 << 0.0 << 15 << false;
        QTest::newRow("aligned -18") << true << 10.0 << 0.0 << -18 << false;
        QTest::newRow("aligned follows the left eye only") << true << 0.0 << 10.0 << 16 << false;
    }
    void steepFanLines()
    {
        QFETCH(bool, align);
        QFETCH(double, leftVertical);
        QFETCH(double, rightVertical);
        QFETCH(int, k);
        QFETCH(bool, vertical);
        TestStore c;
        c.tick(Ctl::DrAlignX, align);
        ProgramState state;
        state.currentAngles[LeftEye].vertical = rad(leftVertical);
        state.currentAngles[RightEye].vertical = rad(rightVertical);
        DisplayList list;
        drawEyes(c, state, Size{300, 123}, list);
        const Segment s = fanLine(list, k);
        QCOMPARE(s.from == QPoint(166, 5) && s.to == QPoint(166, 116), vertical);
        // A sloping line still ends on the frame's two sides; the angle changes just its rows.
        if (!vertical) {
            QCOMPARE(s.from.x(), 267);
            QCOMPARE(s.to.x(), 155);
        }
    }

    void alignedLowestLine()
    {
        // DrAlignX is not set here, so the test relies on its being ticked by default: -90 + 10
        // gives -80 degrees, where an unaligned line would be upright.
        TestStore c;
        ProgramState state;
        state.currentAngles[LeftEye].vertical = rad(10.0);
        DisplayList list;
        drawEyes(c, state, Size{300, 123}, list);
        // -80 degrees: tan = -5.6713, times 0.9 R and -0.1 R about row 61.
        QCOMPARE(fanLine(list, -18).from, QPoint(267, -510));
        QCOMPARE(fanLine(list, -18).to, QPoint(155, 124));
    }

    // Positive horizontal angles turn an eye to the left, positive vertical angles turn it down.
    // Comparing signs alone keeps the rows free of scale and rounding.
    void linesOfSight_data()
    {
        QTest::addColumn<double>("leftH");
        QTest::addColumn<double>("rightH");
        QTest::addColumn<double>("vertical");
        QTest::addColumn<int>("leftTopDx");
        QTest::addColumn<int>("rightTopDx");
        QTest::addColumn<int>("sideDy");
        // Signs of the horizontal run of the top-view lines and the vertical run of the side-view lines.
        QTest::newRow("straight ahead") << 0.0 << 0.0 << 0.0 << 0 << 0 << 0;
        QTest::newRow("converged") << -5.0 << 5.0 << 0.0 << 1 << -1 << 0;
        QTest::newRow("version left") << 10.0 << 10.0 << 0.0 << -1 << -1 << 0;
        QTest::newRow("version right") << -10.0 << -10.0 << 0.0 << 1 << 1 << 0;
        QTest::newRow("looking down") << 0.0 << 0.0 << 10.0 << 0 << 0 << 1;
        QTest::newRow("looking up") << 0.0 << 0.0 << -10.0 << 0 << 0 << -1;
    }
    void linesOfSight()
    {
        QFETCH(double, leftH);
        QFETCH(double, rightH);
        QFETCH(double, vertical);
        QFETCH(int, leftTopDx);
        QFETCH(int, rightTopDx);
        QFETCH(int, sideDy);
        TestStore c;
        ProgramState state;
        state.currentAngles[LeftEye] = {rad(leftH), rad(vertical), 0.0};
        state.currentAngles[RightEye] = {rad(rightH), rad(vertical), 0.0};
        DisplayList list;
        drawEyes(c, state, Size{300, 123}, list);
        const QList<Segment> lines = segments(list);
        auto sign = [](int v) { return (v > 0) - (v < 0); };
        QCOMPARE(sign(lines[37].to.x() - lines[37].from.x()), leftTopDx);
        QCOMPARE(sign(lines[39].to.x() - lines[39].from.x()), rightTopDx);
        QVERIFY(lines[37].to.y() < lines[37].from.y());
        QVERIFY(lines[38].to.x() > lines[38].from.x());
        QCOMPARE(sign(lines[38].to.y() - lines[38].from.y()), sideDy);
        QCOMPARE(sign(lines[40].to.y() - lines[40].from.y()), sideDy);
    }

    // Either tick is enough to show the dots. The 3 x 2 dots give two squares apiece, one per
    // view, on top of the background fill.
    void dotsOnlyWithThePlane_data()
    {
        QTest::addColumn<bool>("showPlane");
        QTest::addColumn<bool>("showDisp");
        QTest::addColumn<int>("fills");
        QTest::newRow("neither") << false << false << 1;
        QTest::newRow("plane") << true << false << 1 + 2 * 6;
        QTest::newRow("traces only") << false << true << 1 + 2 * 6;
        QTest::newRow("both") << true << true << 1 + 2 * 6;
    }
    void dotsOnlyWithThePlane()
    {
        QFETCH(bool, showPlane);
        QFETCH(bool, showDisp);
        QFETCH(int, fills);
        TestStore c;
        c.tick(Ctl::ShowPlane, showPlane);
        c.tick(Ctl::ShowPlaneDisp, showDisp);
        ProgramState state;
        state.planeDots.resize(3, 2);
        DisplayList list;
        drawEyes(c, state, Size{300, 123}, list);
        QCOMPARE(ofKind(list, PrimKind::FillRect).size(), fills);
    }

    void farDotsSaturate()
    {
        TestStore c;
        ProgramState state;
        state.planeDots.resize(1, 1);
        // These signs send the top-view square to the upper left and the side-view square to the
        // lower right, so both limits of int are reached.
        state.planeDots.at(0, 0) = {1e15, -1e15, 1e15};
        DisplayList list;
        drawEyes(c, state, Size{300, 123}, list);
        const QList<Prim> fills = ofKind(list, PrimKind::FillRect);
        QCOMPARE(fills.size(), 3);
        // The floor saturates and the centre is added without wrapping round.
        QCOMPARE(fills[1].x1, INT32_MIN + 150 - 1);
        // Adding 61 before subtracting 1 keeps this constant within int; the reverse order would
        // overflow.
        QCOMPARE(fills[1].y1, INT32_MIN + 61 - 1);
        QCOMPARE(fills[2].x2, INT32_MAX);
        QCOMPARE(fills[2].y2, INT32_MAX);
    }

    // A new ProgramState has no plane dots, so the background remains the sole fill although the
    // default ticks show the plane.
    void emptyPlaneDrawsNoDots()
    {
        TestStore c;
        ProgramState state;
        DisplayList list;
        drawEyes(c, state, Size{300, 123}, list);
        QCOMPARE(ofKind(list, PrimKind::FillRect).size(), 1);
    }
};

// No GUI application is needed, as the picture exists just as recorded commands. The moc include
// has to follow the class, because Q_OBJECT is used in a .cpp file.
QTEST_GUILESS_MAIN(TestEyeView)
#include "test_eye_view.moc"
