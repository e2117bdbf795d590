/*
 * Runs buildTargetPlane() on a store of control texts and checks the grid of dots, the equally
 * indexed pixel grid, the frame of vectors and the texts written back. A test takes a fresh Plane,
 * changes some controls, calls build() and compares the results. The cases pin the order of the
 * stage: whether the plane is shown, then the dot counts and their limit, then the fixation lock,
 * the width and the slant, and last the angles. That order decides what is left changed when a
 * text further on cannot be converted.
 */
#include "chain/target_plane.h"
#include "format/conversion_error.h"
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

// The tolerance is absolute and per component, which suits coordinates of a few tens with rounding
// from sines and cosines. A NaN component fails, as a comparison with NaN is false.
bool near(Vector3 a, Vector3 b)
{
    return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9 && std::abs(a.z - b.z) < 1e-9;
}

// The actual values get 17 significant digits, enough to tell any two doubles apart; the expected
// ones keep the default six. With six on both sides, a difference just above 1e-9 would print as
// equal numbers.
QByteArray show(Vector3 a, Vector3 b)
{
    return QString("got (%1, %2, %3), expected (%4, %5, %6)")
        .arg(a.x, 0, 'g', 17)
        .arg(a.y, 0, 'g', 17)
        .arg(a.z, 0, 'g', 17)
        .arg(b.x)
        .arg(b.y)
        .arg(b.z)
        .toUtf8();
}

// A macro and not a function, because QVERIFY2 returns from the function it stands in: inside a
// helper it would leave the helper and the test would go on. Both arguments are evaluated once,
// into a_ and e_. A braced Vector3 needs parentheses around it, since braces do not keep the
// preprocessor from splitting at the commas.
#define COMPARE_VECTOR(actual, expected)                                                                     \
    do {                                                                                                     \
        const Vector3 a_ = (actual), e_ = (expected);                                                        \
        QVERIFY2(near(a_, e_), show(a_, e_).constData());                                                    \
    } while (false)

// The program's start values with a 10 × 10 grid.
struct Plane {
    TestStore controls;
    ProgramState state;
    // Entry 0 is the plane's centre, entry 1 the direction in which columns step (u) and entry 2
    // the direction in which rows step (v).
    PlaneFrame frame{};
    // The separator is the decimal one of the store's texts. A test that needs other counts sets
    // them again after construction. Values put in with set() do not show up in controls.writes,
    // so that list holds what the stage itself wrote.
    explicit Plane(std::string separator = ".") : controls(std::move(separator))
    {
        controls.set(Ctl::targetPlaneNumX, "10");
        controls.set(Ctl::targetPlaneNumY, "10");
    }
    // True when the plane is shown, even if it ends up without dots; false when neither way of
    // showing it is ticked. A ConversionError passes through to the test.
    bool build() { return buildTargetPlane(controls, state, frame); }
};

} // namespace

// QtTest runs the private slots as tests. Where a slot has a partner ending in _data, it runs once
// per row of that table, and QFETCH picks the row's values by column name.
class TestTargetPlane : public QObject {
    Q_OBJECT
  private slots:
    // Called before every test function and data row, so that number texts do not depend on the
    // machine's locale.
    void init() { QLocale::setDefault(QLocale::c()); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void defaults()
    {
        Plane p;
        QVERIFY(p.build());
        const Grid<Vector3> &dots = p.state.planeDots;
        QCOMPARE(dots.columns(), 10);
        QCOMPARE(dots.rows(), 10);
        QCOMPARE(p.state.planeDotPixels.columns(), 10);
        QCOMPARE(p.state.planeDotPixels.rows(), 10);
        // Column 0 on the subject's left, row 0 at the top.
        COMPARE_VECTOR(dots.at(0, 0), (Vector3{11, -5, -5}));
        // x points away from the eyes, y to the subject's right and z downward. The width and
        // height controls hold half extents: 5 gives −5 to 5.
        COMPARE_VECTOR(dots.at(9, 0), (Vector3{11, 5, -5}));
        COMPARE_VECTOR(dots.at(0, 9), (Vector3{11, -5, 5}));
        COMPARE_VECTOR(dots.at(9, 9), (Vector3{11, 5, 5}));
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j) {
                // Ten dots have nine gaps, so the spacing is 10/9: dot 3 lies at −5 + 3.333 =
                // −1.667, and dot 9 falls exactly on the edge at 5.
                COMPARE_VECTOR(dots.at(i, j), (Vector3{11, -5 + i * 10.0 / 9, -5 + j * 10.0 / 9}));
            }

        COMPARE_VECTOR(p.frame[0], (Vector3{11, 0, 0}));
        COMPARE_VECTOR(p.frame[1], (Vector3{0, 1, 0}));
        COMPARE_VECTOR(p.frame[2], (Vector3{0, 0, 1}));
        // Entries 3 to 5 are checked here alone, for a plane that is not turned; orientation()
        // covers entries 1 and 2 for turned ones.
        COMPARE_VECTOR(p.frame[3], (Vector3{0, 0, 1}));
        COMPARE_VECTOR(p.frame[4], (Vector3{0, 1, 0}));
        COMPARE_VECTOR(p.frame[5], (Vector3{1, 0, 0}));
        // No alignment is ticked, so the stage reads the controls without changing one.
        QVERIFY(p.controls.writes.empty());
    }

    // Counts, half extents and centre differ between the two directions, so swapped axes would
    // show. Columns lie at y = 1 ± 4, that is −3 and 5; rows at z = −1 − 2, −1 and −1 + 2, the
    // middle one on the centre.
    void edgesAndMiddle()
    {
        Plane p;
        p.controls.set(Ctl::targetPlaneNumX, "2");
        p.controls.set(Ctl::targetPlaneNumY, "3");
        p.controls.set(Ctl::targetPlaneWidth, "4");
        p.controls.set(Ctl::targetPlaneHeight, "2");
        p.controls.set(Ctl::PlaneY, "1");
        p.controls.set(Ctl::PlaneZ, "-1");
        QVERIFY(p.build());
        const Grid<Vector3> &dots = p.state.planeDots;
        QCOMPARE(dots.columns(), 2);
        QCOMPARE(dots.rows(), 3);
        COMPARE_VECTOR(dots.at(0, 0), (Vector3{11, -3, -3}));
        COMPARE_VECTOR(dots.at(1, 0), (Vector3{11, 5, -3}));
        COMPARE_VECTOR(dots.at(0, 1), (Vector3{11, -3, -1}));
        COMPARE_VECTOR(dots.at(1, 2), (Vector3{11, 5, 1}));
    }

    // Zero is a valid half extent: the dots are kept and their columns fall together at the
    // centre's y.
    void zeroWidth()
    {
        Plane p;
        p.controls.set(Ctl::targetPlaneWidth, "0");
        QVERIFY(p.build());
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j) QCOMPARE(p.state.planeDots.at(i, j).y, 0.0);
    }

    // Counts that give a plane without dots and no error. Dots running from edge to edge need at
    // least two in each direction; with one there is no gap to divide the extent by.
    void noDots_data()
    {
        QTest::addColumn<QString>("numX");
        QTest::addColumn<QString>("numY");
        QTest::newRow("one column") << "1"
                                    << "10";
        QTest::newRow("no columns") << "0"
                                    << "10";
        QTest::newRow("negative columns") << "-4"
                                          << "10";
        QTest::newRow("one row") << "10"
                                 << "1";
        QTest::newRow("columns empty") << ""
                                       << "10";
        QTest::newRow("rows empty") << "10"
                                    << "";
        // Emptiness is checked before either count is converted, and a count below 2 stops there.
        QTest::newRow("rows empty, columns not a number") << "abc"
                                                          << "";
        QTest::newRow("one column, rows not a number") << "1"
                                                       << "abc";
    }
    void noDots()
    {
        QFETCH(QString, numX);
        QFETCH(QString, numY);
        Plane p;
        // Start with filled grids, so that the test sees them emptied and not merely left empty.
        p.state.planeDots.resize(3, 3);
        p.state.planeDotPixels.resize(3, 3);
        p.controls.set(Ctl::targetPlaneNumX, numX);
        p.controls.set(Ctl::targetPlaneNumY, numY);
        QVERIFY(p.build());
        QCOMPARE(p.state.planeDots.columns(), 0);
        QCOMPARE(p.state.planeDots.rows(), 0);
        QCOMPARE(p.state.planeDotPixels.columns(), 0);
        QCOMPARE(p.state.planeDotPixels.rows(), 0);
        // The frame is still computed when there are no dots.
        COMPARE_VECTOR(p.frame[0], (Vector3{11, 0, 0}));
    }

    // Counts must be whole numbers within 32 bits; a fraction is refused, not cut off. The rows
    // cases need a valid column count of 2 or more, since a smaller one would end the count check
    // before the row text is converted.
    void countNotAnInteger_data()
    {
        QTest::addColumn<QString>("numX");
        QTest::addColumn<QString>("numY");
        QTest::newRow("columns letters") << "abc"
                                         << "10";
        QTest::newRow("columns fraction") << "2.5"
                                          << "10";
        QTest::newRow("rows fraction") << "10"
                                       << "1.5";
        QTest::newRow("rows beyond 32 bits") << "10"
                                             << "99999999999";
    }
    void countNotAnInteger()
    {
        QFETCH(QString, numX);
        QFETCH(QString, numY);
        Plane p;
        // An uneven size that no case asks for: finding 3 × 4 afterwards shows that the failure
        // came before the grid was touched.
        p.state.planeDots.resize(3, 4);
        p.controls.set(Ctl::targetPlaneNumX, numX);
        p.controls.set(Ctl::targetPlaneNumY, numY);
        QVERIFY_THROWS_EXCEPTION(ConversionError, p.build());
        QCOMPARE(p.state.planeDots.columns(), 3);
        QCOMPARE(p.state.planeDots.rows(), 4);
    }

    void tooManyDots_data()
    {
        QTest::addColumn<QString>("numX");
        QTest::addColumn<QString>("numY");
        QTest::addColumn<QString>("message");
        QTest::newRow("ten billion")
            << "100000"
            << "100000"
            << "A target plane of 100000 × 100000 = 10000000000 dots is too large (the "
               "limit is 4000000 dots)";
        // The smallest plane of two columns that is over the limit: 2 × 2000000 would still fit.
        QTest::newRow("one pair over")
            << "2"
            << "2000001"
            << "A target plane of 2 × 2000001 = 4000002 dots is too large (the limit "
               "is 4000000 dots)";
        // The product has to be formed in 64 bits. In 32 bits (2³¹ − 1)² = 2⁶² − 2³² + 1 would
        // wrap to 1 and pass the limit.
        QTest::newRow("beyond 32 bits")
            << "2147483647"
            << "2147483647"
            << "A target plane of 2147483647 × 2147483647 = 4611686014132420609 dots "
               "is too large (the limit is 4000000 dots)";
    }
    void tooManyDots()
    {
        QFETCH(QString, numX);
        QFETCH(QString, numY);
        QFETCH(QString, message);
        Plane p;
        p.state.planeDots.resize(3, 4);
        p.state.planeDotPixels.resize(3, 4);
        // With the lock ticked, a limit checked too late would leave the centre among the writes.
        p.controls.tick(Ctl::FixationLock, true);
        p.controls.set(Ctl::targetPlaneNumX, numX);
        p.controls.set(Ctl::targetPlaneNumY, numY);
        // QVERIFY_THROWS_EXCEPTION checks the type of the exception alone; catching it here gives
        // access to the message.
        try {
            p.build();
            QFAIL("a plane over the limit was built");
        } catch (const ConversionError &e) {
            QCOMPARE(QString::fromStdString(e.message()), message);
        }
        QCOMPARE(p.state.planeDots.columns(), 3);
        QCOMPARE(p.state.planeDots.rows(), 4);
        QCOMPARE(p.state.planeDotPixels.columns(), 3);
        QVERIFY(p.controls.writes.empty());
    }

    // The limit itself is allowed: 2000 × 2000 = 4000000 dots.
    void atTheLimit()
    {
        Plane p;
        p.controls.set(Ctl::targetPlaneNumX, "2000");
        p.controls.set(Ctl::targetPlaneNumY, "2000");
        QVERIFY(p.build());
        QCOMPARE(p.state.planeDots.columns(), 2000);
        QCOMPARE(p.state.planeDots.rows(), 2000);
        QCOMPARE(p.state.planeDotPixels.columns(), 2000);
        QCOMPARE(p.state.planeDotPixels.rows(), 2000);
        COMPARE_VECTOR(p.state.planeDots.at(1999, 1999), (Vector3{11, 5, 5}));
    }

    // Half extents are treated more leniently than counts and angles: a text that is not a number,
    // or is empty, gives a plane without dots and no exception.
    void halfExtentNotANumber_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::newRow("width letter") << "x"
                                      << "5";
        QTest::newRow("width empty") << ""
                                     << "5";
        QTest::newRow("height empty") << "5"
                                      << "";
        QTest::newRow("both") << "-"
                              << ".";
    }
    void halfExtentNotANumber()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        Plane p;
        p.controls.set(Ctl::targetPlaneWidth, width);
        p.controls.set(Ctl::targetPlaneHeight, height);
        QVERIFY(p.build());
        QCOMPARE(p.state.planeDots.columns(), 0);
        // The pixel grid has its full size although planeDots is empty, so the two sizes can
        // differ after a successful build. Code that walks one grid must not take its bounds from
        // the other.
        QCOMPARE(p.state.planeDotPixels.columns(), 10);
        QCOMPARE(p.state.planeDotPixels.rows(), 10);
        COMPARE_VECTOR(p.frame[1], (Vector3{0, 1, 0}));
    }

    void orientation_data()
    {
        QTest::addColumn<QString>("ah");
        QTest::addColumn<QString>("av");
        QTest::addColumn<QString>("at");
        QTest::addColumn<Vector3>("u");
        QTest::addColumn<Vector3>("v");
        // The turns follow from the angles: horizontal a takes u to (−sin a, cos a, 0), vertical a
        // takes v to (sin a, 0, cos a).
        const double s30 = 0.5, c30 = std::sqrt(3.0) / 2;
        QTest::newRow("square to the eyes") << "0"
                                            << "0"
                                            << "0" << Vector3{0, 1, 0} << Vector3{0, 0, 1};
        // Successive columns step toward the eyes.
        QTest::newRow("horizontal 90") << "90"
                                       << "0"
                                       << "0" << Vector3{-1, 0, 0} << Vector3{0, 0, 1};
        QTest::newRow("horizontal 30") << "30"
                                       << "0"
                                       << "0" << Vector3{-s30, c30, 0} << Vector3{0, 0, 1};
        QTest::newRow("vertical 30") << "0"
                                     << "30"
                                     << "0" << Vector3{0, 1, 0} << Vector3{s30, 0, c30};
        // Columns step downward, rows toward the subject's left.
        QTest::newRow("torsional 90") << "0"
                                      << "0"
                                      << "90" << Vector3{0, 0, 1} << Vector3{0, -1, 0};
        // The horizontal turn is outermost: it carries the vertically turned v along.
        QTest::newRow("horizontal and vertical 90") << "90"
                                                    << "90"
                                                    << "0" << Vector3{-1, 0, 0} << Vector3{0, 1, 0};
        // Torsion is innermost. It first takes u to (0, 0, 1) and v to (0, −1, 0); the vertical
        // turn then carries u on to (1, 0, 0) and leaves v, which lies on its axis. The other
        // order would give u = (0, 0, 1) and v = (1, 0, 0).
        QTest::newRow("vertical and torsional 90") << "0"
                                                   << "90"
                                                   << "90" << Vector3{1, 0, 0} << Vector3{0, -1, 0};
    }
    void orientation()
    {
        QFETCH(QString, ah);
        QFETCH(QString, av);
        QFETCH(QString, at);
        QFETCH(Vector3, u);
        QFETCH(Vector3, v);
        Plane p;
        p.controls.set(Ctl::PlaneAH, ah);
        p.controls.set(Ctl::PlaneAV, av);
        p.controls.set(Ctl::PlaneAT, at);
        // With two dots in each direction, neighbours are opposite edges, so their difference is
        // the whole extent.
        p.controls.set(Ctl::targetPlaneNumX, "2");
        p.controls.set(Ctl::targetPlaneNumY, "2");
        QVERIFY(p.build());
        COMPARE_VECTOR(p.frame[1], u);
        COMPARE_VECTOR(p.frame[2], v);
        // The grid spans 2W along u and 2H along v about the centre.
        const Grid<Vector3> &dots = p.state.planeDots;
        // For the horizontal 90 row this is (11, 0, 0) − (−5, 0, 0) − (0, 0, 5) = (16, 0, −5):
        // column 0 is the far edge.
        COMPARE_VECTOR(dots.at(0, 0), (Vector3{11, 0, 0} - 5.0 * u - 5.0 * v));
        COMPARE_VECTOR(dots.at(1, 0) - dots.at(0, 0), 10.0 * u);
        COMPARE_VECTOR(dots.at(0, 1) - dots.at(0, 0), 10.0 * v);
    }

    // An empty angle is an error, unlike an empty count or half extent.
    void orientationNotANumber()
    {
        Plane p;
        p.controls.set(Ctl::PlaneAT, "");
        QVERIFY_THROWS_EXCEPTION(ConversionError, p.build());
    }

    // Either tick is enough to have the plane built; notShown() covers neither.
    void shownBy_data()
    {
        QTest::addColumn<bool>("showPlane");
        QTest::addColumn<bool>("showDisparity");
        QTest::newRow("plane") << true << false;
        QTest::newRow("disparity traces") << false << true;
    }
    void shownBy()
    {
        QFETCH(bool, showPlane);
        QFETCH(bool, showDisparity);
        Plane p;
        p.controls.tick(Ctl::ShowPlane, showPlane);
        p.controls.tick(Ctl::ShowPlaneDisp, showDisparity);
        QVERIFY(p.build());
        QCOMPARE(p.state.planeDots.columns(), 10);
    }

    // Everything that could make the stage write is switched on, and the results hold recognisable
    // values. A plane that is not shown must return false before it reads or changes any of them.
    void notShown()
    {
        Plane p;
        p.controls.tick(Ctl::ShowPlane, false);
        p.controls.tick(Ctl::ShowPlaneDisp, false);
        p.controls.tick(Ctl::FixationLock, true);
        p.controls.tick(Ctl::WidthAdjust, true);
        p.controls.tick(Ctl::SlantAdjust, true);
        p.controls.setHorizontalVergence(20);
        p.controls.set(Ctl::HorVer, "10.0");
        p.controls.set(Ctl::dFactor, "2");
        p.state.planeDots.resize(3, 4);
        p.state.planeDots.at(2, 3) = {7, 8, 9};
        p.state.planeDotPixels.resize(3, 4);
        p.frame[0] = {1, 2, 3};

        QVERIFY(!p.build());

        QVERIFY(p.controls.writes.empty());
        QCOMPARE(p.controls.text(Ctl::PlaneX), QString("11"));
        // Still the start value, although the dFactor control holds a usable 2.
        QCOMPARE(p.state.lastValidDFactor, 0.0);
        QCOMPARE(p.state.planeDots.columns(), 3);
        QCOMPARE(p.state.planeDots.rows(), 4);
        COMPARE_VECTOR(p.state.planeDots.at(2, 3), (Vector3{7, 8, 9}));
        QCOMPARE(p.state.planeDotPixels.columns(), 3);
        COMPARE_VECTOR(p.frame[0], (Vector3{1, 2, 3}));
    }

    // Each step reads back what the one before it wrote, rounded as the edit shows it.
    void alignmentsInOrder()
    {
        Plane p;
        p.controls.tick(Ctl::FixationLock, true);
        p.controls.tick(Ctl::WidthAdjust, true);
        p.controls.tick(Ctl::SlantAdjust, true);
        p.controls.set(Ctl::HorVer, "10.0");
        p.controls.setHorizontalVergence(20);

        QVERIFY(p.build());

        // The order of the writes is the order of the steps: the lock sets the centre, the width
        // step both half extents, the slant step two angles. PlaneAT is missing because torsion
        // stays as it was entered.
        QCOMPARE(p.controls.writtenControls(),
                 (QList<Ctl>{Ctl::PlaneX, Ctl::PlaneY, Ctl::PlaneZ, Ctl::targetPlaneWidth,
                             Ctl::targetPlaneHeight, Ctl::PlaneAH, Ctl::PlaneAV}));
        QCOMPARE(p.controls.text(Ctl::PlaneX), QString("38.79"));
        QCOMPARE(p.controls.text(Ctl::PlaneY), QString("-6.89"));
        QCOMPARE(p.controls.text(Ctl::PlaneZ), QString("0.00"));
        // √(38.79² + 6.89²) · tan 12.5° = 39.3972 · 0.2216947
        QCOMPARE(p.controls.text(Ctl::targetPlaneWidth), QString("08.734"));
        QCOMPARE(p.controls.text(Ctl::targetPlaneHeight), QString("08.734"));
        QCOMPARE(p.controls.text(Ctl::PlaneAH), QString("-10.00"));
        QCOMPARE(p.controls.text(Ctl::PlaneAV), QString("0.00"));

        // The frame has the two decimals of the text, so the centre was read back from the control
        // and not carried over unrounded.
        QCOMPARE(p.frame[0].x, 38.79);
        QCOMPARE(p.frame[0].y, -6.89);
        QCOMPARE(p.frame[0].z, 0.0);
        const double s10 = std::sin(10.0 / 180 * std::numbers::pi),
                     c10 = std::cos(10.0 / 180 * std::numbers::pi);
        // PlaneAH is −10, so u = (−sin(−10°), cos(−10°), 0) = (0.1736, 0.9848, 0).
        COMPARE_VECTOR(p.frame[1], (Vector3{s10, c10, 0}));
        // Columns 0 and 9 are the two edges, 2 · 8.734 = 17.468 apart along u.
        COMPARE_VECTOR(p.state.planeDots.at(9, 0) - p.state.planeDots.at(0, 0), 2 * 8.734 * p.frame[1]);
    }

    void widthUsesTheLockedCentre()
    {
        Plane p;
        p.controls.tick(Ctl::FixationLock, true);
        p.controls.tick(Ctl::WidthAdjust, true);
        p.controls.setHorizontalVergence(20);
        QVERIFY(p.build());
        QCOMPARE(p.controls.text(Ctl::PlaneX), QString("40.01"));
        // 40.01 · tan 12.5°; the unrounded 40.0052 would give 08.869.
        QCOMPARE(p.controls.text(Ctl::targetPlaneWidth), QString("08.870"));
        QCOMPARE(p.controls.text(Ctl::targetPlaneHeight), QString("08.870"));
    }

    // The written texts carry the store's separator (the locale's in the program) and are read back
    // with it, whatever the global locale.
    void commaLocale()
    {
        // init() has set the C locale, so a comma in the written texts can come from the store
        // alone.
        Plane p(",");
        p.controls.tick(Ctl::FixationLock, true);
        p.controls.tick(Ctl::WidthAdjust, true);
        p.controls.setHorizontalVergence(20);
        p.controls.set(Ctl::HorVrg, "10,0");
        QVERIFY(p.build());
        QCOMPARE(p.controls.text(Ctl::PlaneX), QString("40,01"));
        QCOMPARE(p.controls.text(Ctl::targetPlaneWidth), QString("08,870"));
        QCOMPARE(p.frame[0].x, 40.01);
        // Had "08,870" not been read as a number, the grid would be empty, as in
        // halfExtentNotANumber().
        QCOMPARE(p.state.planeDots.columns(), 10);
    }

    // Every step writes at once, so a failure further on leaves what came before in the edits.
    void laterFailureKeepsEarlierTexts_data()
    {
        QTest::addColumn<Ctl>("badControl");
        QTest::addColumn<QString>("badText");
        QTest::addColumn<QList<Ctl>>("written");
        const QList<Ctl> lock{Ctl::PlaneX, Ctl::PlaneY, Ctl::PlaneZ};
        QTest::newRow("dh not an integer") << Ctl::PlaneDH << "1.5" << lock;
        // The width is written before the vertical value is read, so this failure leaves a new
        // width beside an old height.
        QTest::newRow("dv not an integer")
            << Ctl::PlaneDV << "1.5" << (lock + QList<Ctl>{Ctl::targetPlaneWidth});
        QTest::newRow("vertical slant not a number")
            << Ctl::CyclSlantV << "x"
            << (lock + QList<Ctl>{Ctl::targetPlaneWidth, Ctl::targetPlaneHeight, Ctl::PlaneAH});
        // Torsion is read after the alignments are finished, so their seven texts are all written
        // by then.
        QTest::newRow("torsion not a number")
            << Ctl::PlaneAT << "x"
            << (lock + QList<Ctl>{Ctl::targetPlaneWidth, Ctl::targetPlaneHeight, Ctl::PlaneAH, Ctl::PlaneAV});
    }
    void laterFailureKeepsEarlierTexts()
    {
        QFETCH(Ctl, badControl);
        QFETCH(QString, badText);
        QFETCH(QList<Ctl>, written);
        Plane p;
        p.controls.tick(Ctl::FixationLock, true);
        p.controls.tick(Ctl::WidthAdjust, true);
        p.controls.tick(Ctl::SlantAdjust, true);
        p.controls.set(Ctl::HorVer, "10.0");
        p.controls.setHorizontalVergence(20);
        // Set last, so that none of the settings above replaces the bad text.
        p.controls.set(badControl, badText);
        QVERIFY_THROWS_EXCEPTION(ConversionError, p.build());
        // Compares the whole list, which also shows that nothing was written after the failure.
        QCOMPARE(p.controls.writtenControls(), written);
        QCOMPARE(p.controls.text(Ctl::PlaneX), QString("38.79"));
    }

    // The lock alone, then a bad angle read after it: the centre stays written.
    void badAngleAfterTheLock()
    {
        Plane p;
        p.controls.tick(Ctl::FixationLock, true);
        p.controls.setHorizontalVergence(20);
        // SlantAdjust stays off, since that step writes PlaneAH itself and would replace the bad
        // text.
        p.controls.set(Ctl::PlaneAH, "x");
        QVERIFY_THROWS_EXCEPTION(ConversionError, p.build());
        QCOMPARE(p.controls.text(Ctl::PlaneX), QString("40.01"));
        QCOMPARE(p.controls.writtenControls(), (QList<Ctl>{Ctl::PlaneX, Ctl::PlaneY, Ctl::PlaneZ}));
    }

    // The counts are read before the lock: a bad count stops the stage before anything is written.
    void badCountBeforeTheLock()
    {
        Plane p;
        p.controls.tick(Ctl::FixationLock, true);
        p.controls.setHorizontalVergence(20);
        p.controls.set(Ctl::targetPlaneNumX, "abc");
        QVERIFY_THROWS_EXCEPTION(ConversionError, p.build());
        // With valid counts the same lock writes three controls, as badAngleAfterTheLock() shows.
        QVERIFY(p.controls.writes.empty());
    }
};

// The guiless main creates a QCoreApplication, so the test runs without a display. The .moc file
// has to be included below the class because a Q_OBJECT class defined in a .cpp file has no header
// for moc to process.
QTEST_GUILESS_MAIN(TestTargetPlane)
#include "test_target_plane.moc"
