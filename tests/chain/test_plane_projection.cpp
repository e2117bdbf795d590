/*
 * Checks how projectTargetPlane turns a grid of dots on a plane into what the two eyes see:
 * coloured squares, yellow traces joining a dot's two images, the kept left-eye pixels and the
 * exported angle rows. A case sets controls in a TestStore, sizes the grids in a ProgramState,
 * runs the projection into a DisplayList and compares the replayed shapes and the rows with angles
 * worked out beforehand. The eyes sit at y = -3.5 and y = 3.5, with x pointing ahead and z down.
 * The left eye's squares for the whole grid come first; the right eye's squares and the traces
 * follow, starting from the pixels of the first pass.
 */
#include "chain/display_stages.h"
#include "format/conversion_error.h"
#include "support/kept_rows.h"
#include "support/replay.h"
#include "support/test_store.h"

#include <QLocale>
#include <QtTest>
#include <cmath>
#include <numbers>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;

namespace {

// Green is the left eye's pen and red the right eye's, both around a white inside; yellow draws
// the traces, and black fills the marker that stands at a trace's start when the squares are off.
constexpr Rgb green = rgb(0, 128, 0);
constexpr Rgb red = rgb(255, 0, 0);
constexpr Rgb white = rgb(255, 255, 255);
constexpr Rgb yellow = rgb(255, 255, 0);
constexpr Rgb black = rgb(0, 0, 0);

// A bitmap of 600 × 500 at scale 5: K = 250 × 5, centre (300, 250).
DisplayFrame frame600x500()
{
    DisplayFrame f;
    f.width = 600;
    f.height = 500;
    // 1250 pixels cover 90 degrees, so one pixel is 0.072 degrees and one degree is 13.889 pixels;
    // the expected pixels below all rest on this.
    f.pixelsPerUnit = 1250.0;
    f.centerX = 300;
    f.centerY = 250;
    return f;
}

// A plane facing the eyes squarely: its columns run along y and its rows along z, so every dot has
// the x of the centre.
PlaneFrame squarePlane(Vector3 centre)
{
    return {centre, Vector3{0, 1, 0}, Vector3{0, 0, 1}, Vector3{0, 0, 1}, Vector3{0, 1, 0}, Vector3{1, 0, 0}};
}

// The plane as the stage leaves it: only the grid's shape matters to the projection.
void sizeGrids(ProgramState &state, int nx, int ny)
{
    // Both grids get the same shape here; pixelGridOfAnotherShape sizes them apart on purpose.
    state.planeDots.resize(nx, ny);
    state.planeDotPixels.resize(nx, ny);
    // The value -7777 lies far from any pixel expected here, so an entry that still holds it was
    // not written by the projection.
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) state.planeDotPixels.at(i, j) = {-7777, -7777};
}

// Sets both radio buttons, so that a case does not depend on which of them the store starts with.
void useFick(TestStore &c)
{
    c.tick(Ctl::UseHH, false);
    c.tick(Ctl::UseFick, true);
}

// The list's shapes and lines, with the canvas state at each.
struct Replay {
    QList<Drawn> rects;
    QList<Drawn> lines; // from (x1, y1) to (x2, y2)
};
Replay replay(const DisplayList &list)
{
    Replay out;
    for (Drawn d : replayed(list)) {
        // A line's own coordinates are its end point and its start is the pen position left by the
        // move before it, so both are put into one Drawn. The MoveTo itself is dropped, since it
        // draws nothing.
        if (d.kind == PrimKind::LineTo) {
            out.lines << Drawn{d.kind, d.pen, d.brush, d.from, d.from.x(), d.from.y(), d.x1, d.y1};
        } else if (d.kind != PrimKind::MoveTo) {
            // Everything else counts as a shape, a background fill included, so the indices into
            // rects shift when a case fills the canvas first.
            out.rects << d;
        }
    }
    return out;
}

QStringList fields(const QString &row)
{
    return row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot it is named after.
class TestPlaneProjection : public QObject {
    Q_OBJECT
  private slots:
    // Runs before every test and every data row, so the machine's locale cannot change the decimal
    // point in the numbers compared.
    void init() { QLocale::setDefault(QLocale::c()); }

    void exportRows()
    {
        TestStore c;
        useFick(c);
        ProgramState state;
        sizeGrids(state, 10, 10);
        DisplayList list;
        KeptRows rows;
        projectTargetPlane(c, state, squarePlane({11, 0, 0}), frame600x500(), list, &rows);
        QCOMPARE(rows.size(), 100);
        // The left eye's two angles are computed back from its whole pixel: column 192 is 108
        // pixels left of the centre, and -108 × 0.072 = -7.776. The right eye's two come from the
        // unrounded direction: atan(-8.5 / 11) = -37.694 degrees.
        QCOMPARE(rows.first().text(), "-7.776  24.264   -37.694   19.782");
        // Dot (11, 5, 5): left pixel (823, 524); right eye at h = atan(1.5 / 11), v = atan(cos h · 5 / 11).
        QCOMPARE(rows.last().text(), "37.656  -19.728   7.765   -24.246");
        // Beside the text: the dot, the numbers before rounding, and the left eye's exact angles
        // rather than its pixel's: h = atan(-1.5 / 11), v = atan(cos h · -5 / 11), vertical upwards.
        const ExportRow &dot = rows.first();
        QCOMPARE(QList<int>({dot.i, dot.j}), QList<int>({0, 0}));
        QCOMPARE(QList<double>({dot.position.x, dot.position.y, dot.position.z}),
                 QList<double>({11.0, -5.0, -5.0}));
        QCOMPARE(dot.fields[0], (192 - 300) / 1250.0 * 90);
        QCOMPARE(dot.fields[1], (250 - -87) / 1250.0 * 90);
        const double h = std::atan(-1.5 / 11);
        QVERIFY(std::abs(dot.exact[0] - h * 180 / std::numbers::pi) < 1e-12);
        QVERIFY(std::abs(dot.exact[1] + std::atan(std::cos(h) * -5 / 11) * 180 / std::numbers::pi) < 1e-12);
        QCOMPARE(QList<double>({dot.exact[2], dot.exact[3]}), QList<double>({dot.fields[2], dot.fields[3]}));
        QCOMPARE(QList<int>({rows.last().i, rows.last().j}), QList<int>({9, 9}));
        QCOMPARE(rows[10].i, 1); // column by column
        // Pixels round down, also below zero: 300 - 107.85 = 192.15 gives 192, and 250 - 336.8 =
        // -86.8 gives -87.
        QCOMPARE(state.planeDotPixels.at(0, 0).x, 192);
        QCOMPARE(state.planeDotPixels.at(0, 0).y, -87);
        QCOMPARE(state.planeDotPixels.at(9, 9).x, 823);
        QCOMPARE(state.planeDotPixels.at(9, 9).y, 524);

        const Replay r = replay(list);
        // The export alone makes the pass keep the left pixels; it draws no traces for that.
        QVERIFY(r.lines.isEmpty());
        QCOMPARE(r.rects.size(), 200);
        const Drawn first = r.rects.first();
        QCOMPARE(first.kind, PrimKind::Rectangle);
        // The square reaches 2 pixels to each side of the left pixel (192, -87).
        QCOMPARE(QRect(QPoint(first.x1, first.y1), QPoint(first.x2, first.y2)),
                 QRect(QPoint(190, -89), QPoint(194, -85)));
    }

    void eyesEitherSideOfCentre()
    {
        TestStore c;
        useFick(c);
        ProgramState state;
        sizeGrids(state, 10, 10);
        DisplayList list;
        projectTargetPlane(c, state, squarePlane({11, 0, 0}), frame600x500(), list, nullptr);
        const Replay r = replay(list);
        QCOMPARE(r.rects.size(), 200);
        QVERIFY(r.lines.isEmpty());
        int minX[2] = {INT_MAX, INT_MAX}, maxX[2] = {INT_MIN, INT_MIN};
        for (int k = 0; k < 200; ++k) {
            const Drawn &s = r.rects[k];
            // The left eye's 100 squares all come before the right eye's first, so the index alone
            // tells the eye.
            const int eye = k < 100 ? 0 : 1;
            QCOMPARE(s.pen, eye == 0 ? green : red);
            QCOMPARE(s.brush, white);
            QCOMPARE(s.x2 - s.x1, 4);
            QCOMPARE(s.y2 - s.y1, 4);
            minX[eye] = std::min(minX[eye], s.centre().x());
            maxX[eye] = std::max(maxX[eye], s.centre().x());
        }
        // Left eye: h from atan(-1.5 / 11) to atan(8.5 / 11); the right eye mirrors it.
        QCOMPARE(minX[0], 192);
        // The mirror image is one pixel off because of rounding down: 300 + 523.5 gives 823, while
        // 300 - 523.5 gives -224.
        QCOMPARE(maxX[0], 823);
        QCOMPARE(minX[1], -224);
        QCOMPARE(maxX[1], 407);
        // Without traces or an export the left pixels are not kept.
        QCOMPARE(state.planeDotPixels.at(3, 4).x, -7777);
    }

    void tracesWithoutSquares()
    {
        TestStore c;
        useFick(c);
        c.tick(Ctl::ShowPlane, false);
        c.tick(Ctl::ShowPlaneDisp, true);
        ProgramState state;
        sizeGrids(state, 10, 10);
        DisplayList list;
        projectTargetPlane(c, state, squarePlane({11, 0, 0}), frame600x500(), list, nullptr);
        const Replay r = replay(list);
        QCOMPARE(r.lines.size(), 100);
        // With the squares off there is still one rectangle per dot: a marker at the left-eye end
        // of its trace.
        QCOMPARE(r.rects.size(), 100);
        for (int k = 0; k < 100; ++k) {
            const Drawn &line = r.lines[k];
            const Drawn &marker = r.rects[k];
            QCOMPARE(line.pen, yellow);
            QCOMPARE(marker.pen, yellow);
            QCOMPARE(marker.brush, black);
            // Dots are drawn column by column, so with 10 rows the index k belongs to column k /
            // 10 and row k % 10.
            const PixelPos left = state.planeDotPixels.at(k / 10, k % 10);
            QCOMPARE(QPoint(line.x1, line.y1), QPoint(left.x, left.y));
            QCOMPARE(QRect(QPoint(marker.x1, marker.y1), QPoint(marker.x2, marker.y2)),
                     QRect(QPoint(left.x - 2, left.y - 2), QPoint(left.x + 2, left.y + 2)));
        }
        QCOMPARE(QPoint(r.lines.first().x1, r.lines.first().y1), QPoint(192, -87));
    }

    void squaresAndTraces()
    {
        TestStore c;
        useFick(c);
        c.tick(Ctl::ShowPlaneDisp, true);
        ProgramState state;
        sizeGrids(state, 3, 3);
        DisplayList list;
        projectTargetPlane(c, state, squarePlane({11, 0, 0}), frame600x500(), list, nullptr);
        const Replay r = replay(list);
        // Two squares per dot and no markers: with the squares shown, the left eye's square
        // already marks the trace's start.
        QCOMPARE(r.rects.size(), 18);
        QCOMPARE(r.lines.size(), 9);
        for (int k = 0; k < 18; ++k) {
            // Every square has its eye's pen and a white inside, also after a yellow trace.
            QCOMPARE(r.rects[k].pen, k < 9 ? green : red);
            QCOMPARE(r.rects[k].brush, white);
        }
        for (int k = 0; k < 9; ++k) {
            QCOMPARE(QPoint(r.lines[k].x1, r.lines[k].y1), r.rects[k].centre());
            QCOMPARE(QPoint(r.lines[k].x2, r.lines[k].y2), r.rects[9 + k].centre());
        }
        // Each trace comes right after its right-eye square.
        const auto &prims = list.prims();
        int rectangles = 0;
        for (std::size_t n = 0; n < prims.size(); ++n) {
            if (prims[n].kind != PrimKind::Rectangle) continue;
            // The first nine rectangles are the left eye's, which no trace follows.
            if (++rectangles <= 9) continue;
            QVERIFY(n + 4 < prims.size());
            // The trace changes pen and brush, so the right eye's must be set again before the
            // next square; the pen check above fails if that is left out.
            QCOMPARE(prims[n + 1].kind, PrimKind::SetPen);
            QCOMPARE(prims[n + 2].kind, PrimKind::SetBrush);
            QCOMPARE(prims[n + 3].kind, PrimKind::MoveTo);
            QCOMPARE(prims[n + 4].kind, PrimKind::LineTo);
        }
    }

    void horizontalTraces_data()
    {
        QTest::addColumn<bool>("hh");
        QTest::addColumn<QList<bool>>("horizontalRows");
        QTest::newRow("HH") << true << QList<bool>{true, true, true};
        // In Fick only the row through the plane centre (z = 0).
        QTest::newRow("Fick") << false << QList<bool>{false, true, false};
    }
    // In Fick v = atan(cos h · z / x), and a dot's h differs between the eyes, so its trace tilts
    // unless z = 0. A dot midway between the eyes has opposite h and equal cos h; its trace would
    // be level in every row and hide the difference.
    void horizontalTraces()
    {
        QFETCH(bool, hh);
        QFETCH(QList<bool>, horizontalRows);
        TestStore c;
        c.tick(Ctl::UseHH, hh);
        c.tick(Ctl::UseFick, !hh);
        c.tick(Ctl::ShowPlaneDisp, true);
        ProgramState state;
        // Two columns, so that no column lies midway between the eyes.
        sizeGrids(state, 2, 3);
        DisplayList list;
        projectTargetPlane(c, state, squarePlane({11, 0, 0}), frame600x500(), list, nullptr);
        const Replay r = replay(list);
        QCOMPARE(r.lines.size(), 6);
        for (int k = 0; k < 6; ++k) {
            const Drawn &line = r.lines[k];
            // With three rows, k % 3 is the row j.
            QCOMPARE(line.y1 == line.y2, horizontalRows[k % 3]);
            // The right eye sits further right and so sees the same dot further left.
            QVERIFY(line.x2 < line.x1);
        }
    }

    // Column i picks the radius by i % 4: 0, 1.25, 2.5 and 5; columns 4 to 7 lie on the opposite
    // side of the centre. Row j turns around the ring, from the bottom at j = 0 over 45 degrees at
    // j = 2 to the right at j = 4. So (3, 0) is 5 below the centre, atan(5 / 11) = 24.444 degrees
    // down, and (7, 0) is as far above it.
    void circles_data()
    {
        QTest::addColumn<int>("i");
        QTest::addColumn<int>("j");
        QTest::addColumn<QString>("h");
        QTest::addColumn<QString>("v");
        // Right eye looking at the plane centre: h = atan(G / 11), v = atan(cos h · Hd / 11), v upwards.
        QTest::newRow("ring 0 collapses") << 0 << 5 << ".000"
                                          << ".000";
        QTest::newRow("ring 0 far side") << 4 << 3 << ".000"
                                         << ".000";
        QTest::newRow("quarter ring at the bottom") << 1 << 0 << ".000"
                                                    << "-6.483";
        QTest::newRow("half ring at the bottom") << 2 << 0 << ".000"
                                                 << "-12.804";
        QTest::newRow("outer ring is W") << 3 << 0 << ".000"
                                         << "-24.444";
        QTest::newRow("outer ring right") << 3 << 4 << "24.444"
                                          << ".000";
        QTest::newRow("outer ring far side at the top") << 7 << 0 << ".000"
                                                        << "24.444";
        QTest::newRow("half ring far side left") << 6 << 4 << "-12.804"
                                                 << ".000";
        // Both offsets are 1.25 · cos 45° = 0.884, giving h = atan(0.884 / 11) = 4.594; v comes
        // out slightly smaller, 4.579, through the factor cos h.
        QTest::newRow("quarter ring at 45 degrees") << 1 << 2 << "4.594"
                                                    << "-4.579";
    }
    void circles()
    {
        QFETCH(int, i);
        QFETCH(int, j);
        QFETCH(QString, h);
        QFETCH(QString, v);
        TestStore c;
        useFick(c);
        c.tick(Ctl::MakeCircles, true);
        ProgramState state;
        sizeGrids(state, 8, 8);
        DisplayList list;
        KeptRows rows;
        // At y = 3.5 the centre is straight ahead of the right eye, so a ring's offsets become its
        // angles directly.
        projectTargetPlane(c, state, squarePlane({11, 3.5, 0}), frame600x500(), list, &rows);
        QCOMPARE(rows.size(), 64);
        const QStringList f = fields(QString::fromStdString(rows[i * 8 + j].text()));
        QCOMPARE(f[2], h);
        QCOMPARE(f[3], v);
    }

    // Columns past the eighth repeat the far side, 4 and 5, not the start. Column 8 cannot show
    // this, as columns 0 and 4 both collapse to the centre; column 9 can, since columns 1 and 5
    // lie on opposite sides.
    void circlesRepeatAfterEightColumns()
    {
        TestStore c;
        useFick(c);
        c.tick(Ctl::MakeCircles, true);
        c.tick(Ctl::ShowPlaneDisp, true);
        ProgramState state;
        sizeGrids(state, 10, 8);
        DisplayList list;
        KeptRows rows;
        projectTargetPlane(c, state, squarePlane({11, 0, 0}), frame600x500(), list, &rows);
        QCOMPARE(rows.size(), 80);
        const Replay r = replay(list);
        for (int j = 0; j < 8; ++j) {
            QCOMPARE(rows[8 * 8 + j].text(), rows[4 * 8 + j].text());
            QCOMPARE(rows[9 * 8 + j].text(), rows[5 * 8 + j].text());
            QCOMPARE(r.lines[8 * 8 + j].x1, r.lines[4 * 8 + j].x1);
            QCOMPARE(r.lines[9 * 8 + j].y2, r.lines[5 * 8 + j].y2);
        }
        // Guards against the comparisons above passing merely because all columns are alike.
        QVERIFY(rows[4 * 8].text() != rows[5 * 8].text());
    }

    void magnification_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("leftX");
        QTest::addColumn<QString>("rightX");
        QTest::addColumn<QString>("rightH");
        // The plane sits 10 degrees right of the right eye's straight-ahead, head-centred.
        QTest::newRow("off") << false << "3"
                             << "2"
                             << "10.000";
        QTest::newRow("factors 1") << true << "1"
                                   << "1"
                                   << "10.000";
        QTest::newRow("right doubled") << true << "1"
                                       << "2"
                                       << "20.000";
        QTest::newRow("left factor leaves the right eye") << true << "3"
                                                          << "1"
                                                          << "10.000";
    }
    // The horizontal factor multiplies the right eye's angle itself, 10 to 20 degrees, not its
    // tangent. It counts only while ActivateMag is ticked, which is why the "off" row holds
    // factors other than 1.
    void magnification()
    {
        QFETCH(bool, active);
        QFETCH(QString, leftX);
        QFETCH(QString, rightX);
        QFETCH(QString, rightH);
        TestStore c;
        useFick(c);
        c.tick(Ctl::ActivateMag, active);
        c.set(Ctl::MagLEX, leftX);
        c.set(Ctl::MagREX, rightX);
        // A plane of no size puts all four dots on its centre, so every row must show the same
        // angles.
        c.set(Ctl::targetPlaneWidth, "0");
        c.set(Ctl::targetPlaneHeight, "0");
        ProgramState state;
        sizeGrids(state, 2, 2);
        DisplayList list;
        KeptRows rows;
        // The offset is taken from the right eye at y = 3.5: at distance 20 it gives exactly 10
        // degrees.
        const double y = 3.5 + 20.0 * std::tan(10.0 / 180.0 * std::numbers::pi);
        projectTargetPlane(c, state, squarePlane({20, y, 0}), frame600x500(), list, &rows);
        QCOMPARE(rows.size(), 4);
        for (const ExportRow &exported : rows) {
            const QString row = QString::fromStdString(exported.text());
            QCOMPARE(fields(row)[2], rightH);
            QCOMPARE(fields(row)[3], QString(".000"));
        }
    }

    void badMagnificationStopsThePass_data()
    {
        QTest::addColumn<int>("control");
        QTest::addColumn<int>("squaresKept");
        QTest::newRow("left horizontal") << int(Ctl::MagLEX) << 0;
        QTest::newRow("left vertical empty") << int(Ctl::MagLEY) << 0;
        QTest::newRow("right horizontal") << int(Ctl::MagREX) << 4;
        QTest::newRow("right vertical") << int(Ctl::MagREY) << 4;
    }
    // The factors are read per eye, just before that eye's squares. A bad left factor therefore
    // stops the pass before anything is drawn, while a bad right one leaves the left eye's 2 × 2 =
    // 4 squares in the list. No row is exported either way.
    void badMagnificationStopsThePass()
    {
        QFETCH(int, control);
        QFETCH(int, squaresKept);
        TestStore c;
        useFick(c);
        c.tick(Ctl::ActivateMag, true);
        c.set(Ctl(control), control == int(Ctl::MagLEY) ? "" : "abc");
        ProgramState state;
        sizeGrids(state, 2, 2);
        DisplayList list;
        list.resize(600, 500);
        list.fillRect(0, 0, 600, 500);
        KeptRows rows;
        QVERIFY_THROWS_EXCEPTION(ConversionError, projectTargetPlane(c, state, squarePlane({11, 0, 0}),
                                                                     frame600x500(), list, &rows));
        // What was in the list before the call stays there after the exception.
        QCOMPARE(list.prims()[0].kind, PrimKind::Resize);
        QCOMPARE(list.prims()[1].kind, PrimKind::FillRect);
        const Replay r = replay(list);
        QCOMPARE(r.rects.size(), 1 + squaresKept);
        // Index 0 is the background from before the call; the squares after it must all be the
        // left eye's.
        for (int k = 1; k < r.rects.size(); ++k) QCOMPARE(r.rects[k].pen, green);
        QVERIFY(rows.isEmpty());
    }

    void referenceEqualsCurrent_data()
    {
        QTest::addColumn<bool>("hh");
        QTest::newRow("Fick") << false;
        QTest::newRow("HH") << true;
    }
    // With equal current and reference angles the two rotations cancel, torsion included: the 3
    // degrees appear in no expected value. What remains is the head-frame direction, shifted by
    // the eye's 10 degrees sideways and 5 degrees down.
    void referenceEqualsCurrent()
    {
        QFETCH(bool, hh);
        TestStore c;
        c.tick(Ctl::UseHH, hh);
        c.tick(Ctl::UseFick, !hh);
        c.tick(Ctl::UseCS, true);
        c.set(Ctl::targetPlaneWidth, "0");
        c.set(Ctl::targetPlaneHeight, "0");
        ProgramState state;
        const EyeAngles a{10.0 / 180.0 * std::numbers::pi, -5.0 / 180.0 * std::numbers::pi,
                          3.0 / 180.0 * std::numbers::pi};
        state.currentAngles = {a, a};
        state.referenceAngles = {a, a};
        sizeGrids(state, 2, 2);
        DisplayList list;
        KeptRows rows;
        // From the right eye the centre lies along (10, 10, 0), from the left along (10, 17, 0).
        projectTargetPlane(c, state, squarePlane({10, 13.5, 0}), frame600x500(), list, &rows);
        QCOMPARE(rows.size(), 4);
        // Head-frame (45, 0) shifted by (+10, +5); v is written upwards.
        QCOMPARE(fields(QString::fromStdString(rows[0].text()))[2], QString("55.000"));
        QCOMPARE(fields(QString::fromStdString(rows[0].text()))[3], QString("-5.000"));
        // The exported right-eye angles hold under both systems, but the left eye's pixel is
        // compared for Fick alone. There 300 + 69.534 · 13.889 = 1265.75 rounds down to 1265, and
        // 250 + 69.44 to 319.
        if (!hh) {
            // atan(1.7) + 10 degrees = 69.534 degrees; 5 degrees down.
            QCOMPARE(state.planeDotPixels.at(0, 0).x, 1265);
            QCOMPARE(state.planeDotPixels.at(0, 0).y, 319);
        }
    }

    void emptyGridDrawsNothing()
    {
        TestStore c;
        c.tick(Ctl::ShowPlaneDisp, true);
        // This text is no number, so the pass has to return before it needs the plane's width.
        c.set(Ctl::targetPlaneWidth, "not read");
        ProgramState state;
        // The dot grid stays empty; a filled pixel grid does not make the pass run, and it keeps
        // its size.
        state.planeDotPixels.resize(10, 10);
        DisplayList list;
        KeptRows rows;
        projectTargetPlane(c, state, squarePlane({11, 0, 0}), frame600x500(), list, &rows);
        QVERIFY(list.empty());
        QVERIFY(rows.isEmpty());
        QCOMPARE(state.planeDotPixels.columns(), 10);
    }

    // A row sink alone is not enough: with neither squares nor traces ticked, no rows are exported
    // either.
    void neitherBoxDrawsNothing()
    {
        TestStore c;
        c.tick(Ctl::ShowPlane, false);
        ProgramState state;
        sizeGrids(state, 3, 3);
        DisplayList list;
        KeptRows rows;
        projectTargetPlane(c, state, squarePlane({11, 0, 0}), frame600x500(), list, &rows);
        QVERIFY(list.empty());
        QVERIFY(rows.isEmpty());
    }

    void pixelGridOfAnotherShape_data()
    {
        QTest::addColumn<int>("pixelColumns");
        QTest::addColumn<int>("pixelRows");
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("fewer columns") << 2 << 3;
        QTest::newRow("fewer rows") << 3 << 2;
        QTest::newRow("larger") << 5 << 4;
    }
    // The dot grid alone sets how many dots are projected. The pixel grid may arrive smaller,
    // larger or empty, and must neither be indexed outside its bounds nor give a trace another
    // dot's start.
    void pixelGridOfAnotherShape()
    {
        QFETCH(int, pixelColumns);
        QFETCH(int, pixelRows);
        TestStore c;
        useFick(c);
        c.tick(Ctl::ShowPlaneDisp, true);
        ProgramState state;
        state.planeDots.resize(3, 3);
        state.planeDotPixels.resize(pixelColumns, pixelRows);
        DisplayList list;
        KeptRows rows;
        projectTargetPlane(c, state, squarePlane({11, 0, 0}), frame600x500(), list, &rows);
        QCOMPARE(rows.size(), 9);
        const Replay r = replay(list);
        QCOMPARE(r.lines.size(), 9);
        // Every trace still starts at its own dot's left-eye square.
        for (int k = 0; k < 9; ++k) QCOMPARE(QPoint(r.lines[k].x1, r.lines[k].y1), r.rects[k].centre());
    }
};

// The guiless main starts no GUI application, which is enough because the drawing goes into a
// list. The moc output is included here because the Q_OBJECT class is defined in a source file,
// not in a header.
QTEST_GUILESS_MAIN(TestPlaneProjection)
#include "test_plane_projection.moc"
