#include "chain/display_stages.h"
#include "format/conversion_error.h"
#include "render/display/epipolar_dots.h"
#include "render/display/export_row.h"
#include "support/kept_rows.h"
#include "support/replay.h"
#include "support/test_store.h"

#include <QtTest>
#include <cmath>
#include <numbers>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;

namespace {

QStringList texts(const ExportRows &rows)
{
    QStringList out;
    for (const ExportRow &row : rows) out << QString::fromStdString(row.text());
    return out;
}

constexpr Rgb green = rgb(0, 128, 0);
constexpr Rgb red = rgb(255, 0, 0);
constexpr Rgb silver = rgb(192, 192, 192);
constexpr Rgb white = rgb(255, 255, 255);
constexpr Rgb black = rgb(0, 0, 0);

double deg(double d)
{
    return d / 180.0 * std::numbers::pi;
}

using Stroke = Drawn;

std::vector<Stroke> replay(const DisplayList &list)
{
    return replayed(list);
}

// The polylines drawn in one colour: a move-to starts one, each line-to adds a point.
std::vector<std::vector<QPoint>> polylines(const std::vector<Stroke> &strokes, Rgb colour)
{
    std::vector<std::vector<QPoint>> lines;
    for (const Stroke &s : strokes) {
        if (s.pen != colour) continue;
        if (s.kind == PrimKind::MoveTo) lines.push_back({QPoint(s.x1, s.y1)});
        if (s.kind == PrimKind::LineTo && !lines.empty()) lines.back().push_back(QPoint(s.x1, s.y1));
    }
    return lines;
}

int countOf(const std::vector<Stroke> &strokes, PrimKind kind, Rgb pen)
{
    return static_cast<int>(std::count_if(strokes.begin(), strokes.end(),
                                          [&](const Stroke &s) { return s.kind == kind && s.pen == pen; }));
}

// 403 × 403 at scale 1: centre (201, 201), 201.5 pixels per right angle.
DisplayFrame frame403(double alignX = 0.0, double alignY = 0.0)
{
    DisplayFrame f;
    f.width = f.height = 403;
    f.pixelsPerUnit = 201.5;
    f.centerX = f.centerY = 201;
    f.alignOffsetX = alignX;
    f.alignOffsetY = alignY;
    return f;
}

TestStore options(bool lines, bool dots, bool traces, const QString &spacing = "5")
{
    TestStore c;
    c.tick(Ctl::DrEpiLin, lines);
    c.tick(Ctl::DrDots, dots);
    c.tick(Ctl::DrDisp, traces);
    c.set(Ctl::dEpipolar, spacing);
    return c;
}

// Converged, raised and torsioned, the two eyes different in every angle.
ProgramState converged()
{
    ProgramState s;
    s.currentAngles[LeftEye] = {deg(-6), deg(8), deg(-3)};
    s.currentAngles[RightEye] = {deg(6), deg(10), deg(4)};
    return s;
}

int floorDiv(int a, int b)
{
    return static_cast<int>(std::floor(static_cast<double>(a) / b));
}

bool near(double a, double b)
{
    return std::abs(a - b) < 1e-12;
}

} // namespace

class TestEpipolar : public QObject {
    Q_OBJECT
  private slots:
    void init() { QLocale::setDefault(QLocale::c()); }

    // Planes per eye from the spacing, and the first (lowest-index) plane's height with all
    // angles zero, where plane j lies at -j·d degrees (folded back beyond 90 degrees).
    void planes_data()
    {
        QTest::addColumn<QString>("spacing");
        QTest::addColumn<int>("planes");
        QTest::addColumn<int>("firstY");
        QTest::newRow("5: 18 a side") << "5" << 37 << 402;        // 90 degrees: 201.5 + 201
        QTest::newRow("36: 2.5 rounds to 2") << "36" << 5 << 362; // 72 degrees
        QTest::newRow("60: 1.5 rounds to 2") << "60" << 5 << 335; // 120 folds to 60 degrees
        QTest::newRow("180: middle alone") << "180" << 1 << 201;
        QTest::newRow("200: middle alone") << "200" << 1 << 201;
        QTest::newRow("1: 181") << "1" << 181 << 402;
        QTest::newRow("0.5: limited to 90 a side") << "0.5" << 181 << 301; // 45 degrees
        QTest::newRow("0.99: 91 limited to 90") << "0.99" << 181 << 400;   // 89.1 degrees
        QTest::newRow("1e-300: limited") << "1e-300" << 181 << 201;
        QTest::newRow("-10: none") << "-10" << 0 << 0;
        QTest::newRow("-180: -0.5 rounds to 0") << "-180" << 1 << 201;
        QTest::newRow("-200: middle alone") << "-200" << 1 << 201;
        QTest::newRow("empty: 90") << "" << 3 << 402;
        QTest::newRow("letters: 90") << "abc" << 3 << 402;
    }
    void planes()
    {
        QFETCH(QString, spacing);
        QFETCH(int, planes);
        QFETCH(int, firstY);
        TestStore c = options(true, false, false, spacing);
        ProgramState state;
        DisplayList list;
        KeptRows rows;
        drawEpipolar(c, state, frame403(), list, &rows);
        const std::vector<Stroke> strokes = replay(list);
        const auto redLines = polylines(strokes, red);
        const auto greenLines = polylines(strokes, green);
        QCOMPARE(static_cast<int>(redLines.size()), planes);
        QCOMPARE(static_cast<int>(greenLines.size()), planes);
        QCOMPARE(static_cast<int>(strokes.size()), 2 * planes * 61);
        for (const auto &line : redLines) QCOMPARE(line.size(), std::size_t(61));
        // Right eye first: every red stroke comes before every green one.
        for (std::size_t k = 0; k < strokes.size(); ++k)
            QCOMPARE(strokes[k].pen, k < strokes.size() / 2 ? red : green);
        if (planes > 0) QCOMPARE(redLines.front()[30].y(), firstY);
        QVERIFY(rows.isEmpty()); // neither dots nor traces
    }

    // A zero spacing stops the repaint before anything of the epipolar layers is drawn.
    void zeroSpacingStops_data()
    {
        QTest::addColumn<QString>("spacing");
        QTest::newRow("0") << "0";
        QTest::newRow("0.0") << "0.0";
        QTest::newRow("-0") << "-0";
        QTest::newRow("0e5") << "0e5";
    }
    void zeroSpacingStops()
    {
        QFETCH(QString, spacing);
        TestStore c = options(true, true, true, spacing);
        ProgramState state;
        DisplayList list;
        QVERIFY_THROWS_EXCEPTION(ConversionError, drawEpipolar(c, state, frame403(), list, nullptr));
        QVERIFY(list.empty());
    }

    // With all angles zero, plane j of either eye is the horizontal line at -j·d/90 display units
    // and sample i lies at i/30: here at pixel 201 + Floor(403·i/60), 201 + Floor(-403·j·d/180).
    void straightAheadLines_data()
    {
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("n");
        QTest::newRow("5") << 5 << 18;
        QTest::newRow("30, outer planes at the poles") << 30 << 3;
        QTest::newRow("36") << 36 << 2;
    }
    void straightAheadLines()
    {
        QFETCH(int, spacing);
        QFETCH(int, n);
        TestStore c = options(true, false, false, QString::number(spacing));
        ProgramState state;
        DisplayList list;
        drawEpipolar(c, state, frame403(), list, nullptr);
        const std::vector<Stroke> strokes = replay(list);
        for (Rgb colour : {red, green}) {
            const auto lines = polylines(strokes, colour);
            QCOMPARE(static_cast<int>(lines.size()), 2 * n + 1);
            for (int j = -n; j <= n; ++j) {
                for (int i = -30; i <= 30; ++i) {
                    const QPoint p = lines[j + n][i + 30];
                    QCOMPARE(p.x(), 201 + floorDiv(403 * i, 60));
                    QCOMPARE(p.y(), 201 + floorDiv(-403 * j * spacing, 180));
                }
            }
        }
    }

    // Each drawn point against the eye frame rotation written out independently: the direction
    // w = (cos θ cos ψ, sin θ, cos θ sin ψ) with ψ = -(j·d)° - alignOffsetY turned by -V, -H, -T
    // has the lateral component sin h and the vertical one cos h · sin v.
    void matchesEyeFrameRotation()
    {
        TestStore c = options(true, false, false, "5");
        const ProgramState state = converged();
        const EyeAngles &right = state.currentAngles[RightEye];
        DisplayFrame f;
        f.width = f.height = 0;
        f.pixelsPerUnit = 1e6; // a pixel is a millionth of a right angle
        f.alignOffsetX = right.horizontal;
        f.alignOffsetY = -right.vertical;
        DisplayList list;
        drawEpipolar(c, state, f, list, nullptr);
        const std::vector<Stroke> strokes = replay(list);

        for (const Eye eye : {RightEye, LeftEye}) {
            const auto lines = polylines(strokes, eye == LeftEye ? green : red);
            QCOMPARE(lines.size(), std::size_t(37));
            const EyeAngles &a = state.currentAngles[eye];
            for (int j = -18; j <= 18; ++j) {
                for (int i = -30; i <= 30; ++i) {
                    const double psi = -deg(j * 5.0) - f.alignOffsetY;
                    const double theta = deg(3.0 * i) + f.alignOffsetX;
                    const double x = std::cos(theta) * std::cos(psi), y = std::sin(theta),
                                 z = std::cos(theta) * std::sin(psi);
                    const double x1 = std::cos(a.vertical) * x + std::sin(a.vertical) * z;
                    const double z1 = -std::sin(a.vertical) * x + std::cos(a.vertical) * z;
                    const double y2 = std::sin(a.horizontal) * x1 + std::cos(a.horizontal) * y;
                    const double y3 = std::cos(a.torsion) * y2 + std::sin(a.torsion) * z1;
                    const double z3 = -std::sin(a.torsion) * y2 + std::cos(a.torsion) * z1;
                    const double h = std::asin(std::clamp(y3, -1.0, 1.0));
                    const double v = std::asin(std::clamp(z3 / std::cos(h), -1.0, 1.0));
                    const QPoint p = lines[j + 18][i + 30];
                    QVERIFY2(std::abs(p.x() - h * 2 / std::numbers::pi * 1e6) <= 1.0,
                             qPrintable(QString("x at eye %1 j %2 i %3").arg(eye).arg(j).arg(i)));
                    QVERIFY2(std::abs(p.y() - v * 2 / std::numbers::pi * 1e6) <= 1.0,
                             qPrintable(QString("y at eye %1 j %2 i %3").arg(eye).arg(j).arg(i)));
                }
            }
        }
    }

    // With the vertical alignment the middle plane holds the right eye's line of sight, which
    // is the sample at θ = -H: at 3·i degrees, or at 3·i degrees + H with the horizontal alignment.
    void rightSightLineAtCentre_data()
    {
        QTest::addColumn<bool>("alignX");
        QTest::addColumn<int>("sample");
        QTest::newRow("vertical alignment only") << false << 2;
        QTest::newRow("both alignments") << true << 4;
    }
    void rightSightLineAtCentre()
    {
        QFETCH(bool, alignX);
        QFETCH(int, sample);
        TestStore c = options(true, false, false, "5");
        ProgramState state;
        state.currentAngles[LeftEye] = {deg(4), deg(-7), deg(5)};
        state.currentAngles[RightEye] = {deg(-6), deg(10), deg(4)};
        const EyeAngles &right = state.currentAngles[RightEye];
        DisplayList list;
        drawEpipolar(c, state, frame403(alignX ? right.horizontal : 0.0, -right.vertical), list, nullptr);
        const auto lines = polylines(replay(list), red);
        QCOMPARE(lines.size(), std::size_t(37));
        QCOMPARE(lines[18][sample + 30], QPoint(201, 201));
        QVERIFY(lines[18][sample + 31] != QPoint(201, 201));
    }

    // The reference posture and the coordinate system play no part in the epipolar layers.
    void referenceAndSystemIgnored()
    {
        const ProgramState plain = converged();
        ProgramState withReference = plain;
        withReference.referenceAngles[LeftEye] = {0.3, -0.2, 0.1};
        withReference.referenceAngles[RightEye] = {-0.1, 0.4, 0.2};
        TestStore hh = options(true, true, true);
        TestStore fick = options(true, true, true);
        fick.setTicked(Ctl::UseFick, true);
        fick.tick(Ctl::UseCS, true);
        DisplayList a, b;
        KeptRows rowsA, rowsB;
        drawEpipolar(hh, plain, frame403(), a, &rowsA);
        drawEpipolar(fick, withReference, frame403(), b, &rowsB);
        QCOMPARE(a.prims().size(), b.prims().size());
        for (std::size_t k = 0; k < a.prims().size(); ++k) {
            const Prim &p = a.prims()[k], &q = b.prims()[k];
            QVERIFY(p.kind == q.kind && p.color == q.color && p.x1 == q.x1 && p.y1 == q.y1 && p.x2 == q.x2 &&
                    p.y2 == q.y2);
        }
        QCOMPARE(texts(rowsA), texts(rowsB));
    }

    // Straight ahead, both eyes see the same samples: one row per visible sample, plane by plane
    // and sample by sample, each matched to itself. Visible means strictly inside: |i| ≤ 29
    // (29/30 · 201.5 < 201) and |j| ≤ 17.
    void straightAheadRows()
    {
        TestStore c = options(false, true, false, "5");
        ProgramState state;
        DisplayList list;
        KeptRows rows;
        drawEpipolar(c, state, frame403(), list, &rows);
        QCOMPARE(rows.size(), std::size_t(35 * 59));
        for (int r = 0; r < int(rows.size()); ++r) {
            const int j = r / 59 - 17, i = r % 59 - 29;
            QCOMPARE(rows[r].text(), exportRow(3.0 * i, 5.0 * j, 3.0 * i, 5.0 * j));
            QCOMPARE(QList<int>({rows[r].i, rows[r].j}), QList<int>({i, j}));
        }
    }

    // Both eyes in one posture: every match is its sample, so traces have no length and the red
    // square covers the green one.
    void equalPosturesMatchTheirSamples()
    {
        TestStore c = options(true, true, true, "5");
        ProgramState state;
        state.currentAngles[LeftEye] = state.currentAngles[RightEye] = {deg(7), deg(-5), deg(6)};
        const EyeAngles &right = state.currentAngles[RightEye];
        DisplayList list;
        KeptRows rows;
        drawEpipolar(c, state, frame403(right.horizontal, -right.vertical), list, &rows);
        QVERIFY(rows.size() > 1000);
        for (const ExportRow &row : rows) {
            const QStringList parts = QString::fromStdString(row.text()).split(' ', Qt::SkipEmptyParts);
            QCOMPARE(parts.size(), 4);
            QCOMPARE(parts[2], parts[0]);
            QCOMPARE(parts[3], parts[1]);
            QCOMPARE(row.exact[2], row.exact[0]);
            QCOMPARE(row.exact[3], row.exact[1]);
        }
        const std::vector<Stroke> strokes = replay(list);
        int traces = 0;
        for (const Stroke &s : strokes) {
            if (s.kind == PrimKind::LineTo && s.pen == silver) {
                ++traces;
                QCOMPARE(s.from.x(), s.x1);
                QCOMPARE(s.from.y(), s.y1);
            }
        }
        QCOMPARE(traces, rows.size());
        for (std::size_t k = 0; k + 1 < strokes.size(); ++k) {
            if (strokes[k].kind == PrimKind::Rectangle && strokes[k].pen == green) {
                QCOMPARE(strokes[k + 1].kind, PrimKind::Rectangle);
                QCOMPARE(strokes[k + 1].pen, red);
                QCOMPARE(strokes[k + 1].x1, strokes[k].x1);
                QCOMPARE(strokes[k + 1].y1, strokes[k].y1);
            }
        }
    }

    // What each visible left-eye sample gets, and that the left eye's line always goes on from
    // its own previous sample in green, whatever was drawn over it.
    void dotsAndTraces_data()
    {
        QTest::addColumn<bool>("lines");
        QTest::addColumn<bool>("dots");
        QTest::addColumn<bool>("traces");
        QTest::newRow("traces") << true << false << true;
        QTest::newRow("dots") << true << true << false;
        QTest::newRow("both") << true << true << true;
        QTest::newRow("traces without lines") << false << false << true;
        QTest::newRow("dots without lines") << false << true << false;
        QTest::newRow("neither") << true << false << false;
    }
    void dotsAndTraces()
    {
        QFETCH(bool, lines);
        QFETCH(bool, dots);
        QFETCH(bool, traces);
        const ProgramState state = converged();
        const EyeAngles &right = state.currentAngles[RightEye];
        const DisplayFrame f = frame403(right.horizontal, -right.vertical);

        TestStore plainLines = options(true, false, false);
        DisplayList reference;
        drawEpipolar(plainLines, state, f, reference, nullptr);
        const auto greenLines = polylines(replay(reference), green);

        TestStore c = options(lines, dots, traces);
        DisplayList list;
        KeptRows rows;
        drawEpipolar(c, state, f, list, &rows);
        const std::vector<Stroke> strokes = replay(list);

        QCOMPARE(polylines(strokes, green).size(), lines ? greenLines.size() : std::size_t(0));
        if (lines) QVERIFY(polylines(strokes, green) == greenLines);
        QCOMPARE(polylines(strokes, red).size(), lines ? std::size_t(37) : std::size_t(0));

        const int visible = rows.size();
        QVERIFY(dots || traces ? visible > 1000 : visible == 0);
        QCOMPARE(countOf(strokes, PrimKind::LineTo, silver), traces ? visible : 0);
        QCOMPARE(countOf(strokes, PrimKind::MoveTo, silver), traces ? visible : 0);
        QCOMPARE(countOf(strokes, PrimKind::Rectangle, green), dots ? visible : 0);
        QCOMPARE(countOf(strokes, PrimKind::Rectangle, red), dots ? visible : 0);
        QCOMPARE(countOf(strokes, PrimKind::Rectangle, white), traces && !dots ? visible : 0);

        PixelPos lastGreen;
        int longTraces = 0;
        for (const Stroke &s : strokes) {
            if (s.pen == green && (s.kind == PrimKind::MoveTo || s.kind == PrimKind::LineTo)) {
                if (s.kind == PrimKind::LineTo) {
                    QCOMPARE(s.from.x(), lastGreen.x);
                    QCOMPARE(s.from.y(), lastGreen.y);
                }
                lastGreen = {s.x1, s.y1};
            }
            if (s.kind == PrimKind::Rectangle) {
                QCOMPARE(s.x2 - s.x1, 4);
                QCOMPARE(s.y2 - s.y1, 4);
                QCOMPARE(s.brush, s.pen == white ? black : white);
            }
            if (s.kind == PrimKind::LineTo && s.pen == silver && (s.from.x() != s.x1 || s.from.y() != s.y1))
                ++longTraces;
        }
        if (traces) QVERIFY(longTraces > 0); // the eyes differ, so most traces have a length
    }

    // The nearest right-eye sample, the earlier on a tie, and the line through it and the one
    // before it (after it, for the first).
    void match_data()
    {
        QTest::addColumn<QList<QPointF>>("line");
        QTest::addColumn<QPointF>("sample");
        QTest::addColumn<QPointF>("match");

        // Horizontal for k ≤ 0, then straight down: a corner at sample 0.
        QList<QPointF> corner;
        for (int k = -30; k <= 30; ++k) corner << (k <= 0 ? QPointF(0.01 * k, 0) : QPointF(0, 0.01 * k));
        QTest::newRow("corner: onto the segment before")
            << corner << QPointF(0.003, 0.002) << QPointF(0.003, 0);
        QTest::newRow("beyond the nearest, still the one before")
            << corner << QPointF(0.001, 0.004) << QPointF(0.001, 0);
        QTest::newRow("down the leg") << corner << QPointF(0.003, 0.012) << QPointF(0, 0.012);

        QList<QPointF> straight;
        for (int k = -30; k <= 30; ++k) straight << QPointF(0.01 * k, 0);
        QTest::newRow("first sample: the one after, past the end")
            << straight << QPointF(-0.35, 0.05) << QPointF(-0.35, 0);

        // Samples 5 and 10 equally near the origin; 4 and 9 before them turn different ways.
        QList<QPointF> tie(61, QPointF(0.9, 0.9));
        tie[5 + 30] = QPointF(0.1, 0);
        tie[4 + 30] = QPointF(0.1, 0.1);
        tie[10 + 30] = QPointF(-0.1, 0);
        tie[9 + 30] = QPointF(-0.1, -0.1);
        QTest::newRow("tie keeps the earlier") << tie << QPointF(0, 0) << QPointF(0.1, 0);

        QTest::newRow("all samples in one point")
            << QList<QPointF>(61, QPointF(0.2, 0.3)) << QPointF(0, 0) << QPointF(0.2, 0.3);
        QList<QPointF> firstTwo(61, QPointF(0.9, 0.9));
        firstTwo[0] = firstTwo[1] = QPointF(-0.5, 0.25);
        QTest::newRow("first two coincide") << firstTwo << QPointF(-0.4, 0.2) << QPointF(-0.5, 0.25);
    }
    void match()
    {
        QFETCH(QList<QPointF>, line);
        QFETCH(QPointF, sample);
        QFETCH(QPointF, match);
        EpiLine right;
        for (int k = 0; k < 61; ++k) right[k] = {line[k].x(), line[k].y()};
        const EpiPoint m = matchOnRightLine({sample.x(), sample.y()}, right);
        QVERIFY2(near(m.dx, match.x()) && near(m.dy, match.y()),
                 qPrintable(QString("%1 %2").arg(m.dx).arg(m.dy)));
    }

    // A sample 12.3456 degrees right and 0.25 down, on a right-eye line through 12 right and 0.5
    // down at right angles to the way to the sample, so that the match is that point.
    void exportRowExample()
    {
        const EpiPoint sample{12.3456 / 90, 0.25 / 90};
        const EpiPoint matchAt{12.0 / 90, 0.5 / 90};
        EpiLine right;
        for (int k = -30; k <= 30; ++k)
            right[k + 30] = {matchAt.dx + k * 0.0025 * 0.25, matchAt.dy + k * 0.0025 * 0.3456};
        DisplayList list;
        ExportRows rows;
        drawEpipolarDot(sample, right, {true, true}, frame403(), list, &rows, 4, -2);
        QCOMPARE(texts(rows), QStringList{"12.346  -.250   12.000   -.500"});
        // Beside the text: the numbers it rounds, which are exact already, and the sample and plane.
        const ExportRow &row = rows[0];
        QCOMPARE(row.fields[0], sample.dx * 90);
        QCOMPARE(row.fields[1], -sample.dy * 90);
        QVERIFY(std::abs(row.fields[2] - 12.0) < 1e-12 && std::abs(row.fields[3] + 0.5) < 1e-12);
        QVERIFY(row.exact == row.fields);
        QCOMPARE(QList<int>({row.i, row.j}), QList<int>({4, -2}));
    }

    // Strictly inside: a sample exactly at the half-width or half-height gets nothing.
    void visibility_data()
    {
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<bool>("visible");
        QTest::newRow("centre") << 0.0 << 0.0 << true;
        QTest::newRow("right edge") << 0.5 << 0.0 << false;
        QTest::newRow("left edge") << -0.5 << 0.0 << false;
        QTest::newRow("just inside right") << 0.49 << 0.0 << true;
        QTest::newRow("bottom edge") << 0.0 << 0.25 << false;
        QTest::newRow("top edge") << 0.0 << -0.25 << false;
        QTest::newRow("just inside corner") << -0.49 << 0.24 << true;
        QTest::newRow("far off") << 0.9 << 0.9 << false;
    }
    void visibility()
    {
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(bool, visible);
        DisplayFrame f; // 128 × 64 at 128 pixels per unit: half-widths 0.5 and 0.25 units
        f.width = 128;
        f.height = 64;
        f.pixelsPerUnit = 128;
        f.centerX = 64;
        f.centerY = 32;
        EpiLine right;
        right.fill({dx, dy});
        DisplayList list;
        ExportRows rows;
        drawEpipolarDot({dx, dy}, right, {true, true}, f, list, &rows, 0, 0);
        QCOMPARE(rows.size(), visible ? 1 : 0);
        QCOMPARE(list.empty(), !visible);
    }

    // The exact primitives of one sample with both options: trace from match to sample, then
    // the green and red squares, corners 2 pixels about each point.
    void oneSamplePrimitives()
    {
        EpiLine right;
        for (int k = -30; k <= 30; ++k) right[k + 30] = {0.1, 0.01 * k}; // vertical at 0.1
        DisplayList list;
        // Sample at (0.05, 0.0) → pixel (211, 201); match (0.1, 0.0) → pixel (221, 201).
        drawEpipolarDot({0.05, 0.0}, right, {true, true}, frame403(), list, nullptr, 0, 0);
        const std::vector<Stroke> s = replay(list);
        QCOMPARE(s.size(), std::size_t(4));
        QCOMPARE(s[0].kind, PrimKind::MoveTo);
        QCOMPARE(QList<int>({s[0].x1, s[0].y1}), QList<int>({221, 201}));
        QCOMPARE(s[1].kind, PrimKind::LineTo);
        QCOMPARE(s[1].pen, silver);
        QCOMPARE(QList<int>({s[1].x1, s[1].y1}), QList<int>({211, 201}));
        QCOMPARE(s[2].kind, PrimKind::Rectangle);
        QCOMPARE(s[2].pen, green);
        QCOMPARE(s[2].brush, white);
        QCOMPARE(QList<int>({s[2].x1, s[2].y1, s[2].x2, s[2].y2}), QList<int>({209, 199, 213, 203}));
        QCOMPARE(s[3].pen, red);
        QCOMPARE(s[3].brush, white);
        QCOMPARE(QList<int>({s[3].x1, s[3].y1, s[3].x2, s[3].y2}), QList<int>({219, 199, 223, 203}));
    }
};

QTEST_APPLESS_MAIN(TestEpipolar)
#include "test_epipolar.moc"
