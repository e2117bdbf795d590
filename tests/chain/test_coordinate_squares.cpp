/*
 * Runs drawCoordinateSquares on a fixed frame and inspects the primitives it records in a
 * DisplayList. The tests put the tick and the spacing text into a TestStore, draw, and read back
 * one brush followed by one frame per square. The spacing is in whole degrees; 90 divided by it,
 * rounded half to even, gives the number of squares, and a result of zero or less draws none. A
 * text that is zero or no whole number must end in a ConversionError, but only while the layer is
 * ticked.
 */
#include "chain/display_stages.h"
#include "format/conversion_error.h"
#include "support/test_store.h"

#include <QtTest>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;

namespace {

// 603 × 403 at scale 1: centre (301, 201), 201.5 pixels per right angle, so that no corner
// falls on a whole pixel and every Floor shows.
DisplayFrame frame603x403()
{
    DisplayFrame f;
    f.width = 603;
    f.height = 403;
    f.pixelsPerUnit = 201.5;
    f.centerX = 301;
    f.centerY = 201;
    return f;
}

} // namespace

// Qt Test pairs each test slot with the slot of the same name plus _data and runs it once per row.
// Renaming one half, or changing a column's name or type on one side only, breaks the QFETCH
// calls.
class TestCoordinateSquares : public QObject {
    Q_OBJECT
  private slots:
    // Corners as left, top, right, bottom, one square after another, innermost first.
    void squares_data()
    {
        QTest::addColumn<QString>("spacing");
        QTest::addColumn<QList<int>>("corners");
        // Half-sides 40.3, 80.6, 120.9, 161.2 and 201.5 pixels; the last reaches -0.5, hence -1.
        QTest::newRow("18: five") << "18" << QList<int>{260, 160, 341, 241, 220, 120, 381, 281, 180, 80,
                                                        421, 321, 139, 39,  462, 362, 99,  -1,  502, 402};
        // Half-sides 80.6 and 161.2 pixels. Floor(-80.6) = -81 and Floor(80.6) = 80, so the first
        // square spans 301 - 81 = 220 to 301 + 80 = 381: left and top lie one pixel further out
        // than right and bottom.
        QTest::newRow("36: 2.5 rounds to two") << "36" << QList<int>{220, 120, 381, 281, 139, 39, 462, 362};
        // Half-sides 134.33 and 268.67 pixels (60 and 120 degrees).
        QTest::newRow("60: 1.5 rounds to two") << "60" << QList<int>{166, 66, 435, 335, 32, -68, 569, 469};
        QTest::newRow("45: two") << "45" << QList<int>{200, 100, 401, 301, 99, -1, 502, 402};
        // 90 / 120 = 0.75 rounds to one. The square is not clipped to the bitmap: its half-side of
        // 268.67 pixels puts the top at 201 - 269 = -68.
        QTest::newRow("120: one at 120 degrees") << "120" << QList<int>{32, -68, 569, 469};
        QTest::newRow("180: 0.5 rounds to none") << "180" << QList<int>{};
        QTest::newRow("200: none") << "200" << QList<int>{};
        QTest::newRow("negative: none") << "-10" << QList<int>{};
        QTest::newRow("blanks around") << " 45 " << QList<int>{200, 100, 401, 301, 99, -1, 502, 402};
    }
    void squares()
    {
        QFETCH(QString, spacing);
        QFETCH(QList<int>, corners);
        TestStore controls;
        controls.tick(Ctl::DrSquares, true);
        controls.set(Ctl::SquareDist, spacing);
        DisplayList list;
        drawCoordinateSquares(controls, frame603x403(), list);

        const std::vector<Prim> &p = list.prims();
        // The brush is recorded even when no square follows, as the rows with an empty corner list
        // require. A failed check returns here, before p[0] is read.
        QVERIFY(!p.empty());
        QCOMPARE(p[0].kind, PrimKind::SetBrush);
        QCOMPARE(p[0].color, rgb(128, 128, 128));
        QList<int> drawn;
        for (std::size_t k = 1; k < p.size(); ++k) {
            QCOMPARE(p[k].kind, PrimKind::FrameRect);
            drawn << p[k].x1 << p[k].y1 << p[k].x2 << p[k].y2;
        }
        // Comparing the flattened list checks the number and order of the squares along with their
        // corners.
        QCOMPARE(drawn, corners);
    }

    void count_data()
    {
        QTest::addColumn<QString>("spacing");
        QTest::addColumn<int>("count");
        QTest::newRow("1: ninety") << "1" << 90;
        QTest::newRow("7: 12.86 rounds to 13") << "7" << 13;
        QTest::newRow("20: 4.5 rounds to 4") << "20" << 4;
        QTest::newRow("-1: none") << "-1" << 0;
    }
    void count()
    {
        QFETCH(QString, spacing);
        QFETCH(int, count);
        TestStore controls;
        controls.tick(Ctl::DrSquares, true);
        controls.set(Ctl::SquareDist, spacing);
        DisplayList list;
        drawCoordinateSquares(controls, frame603x403(), list);
        // One primitive is the brush. The cast comes before the subtraction because size() is
        // unsigned, and an empty list would otherwise wrap round instead of giving -1.
        QCOMPARE(static_cast<int>(list.prims().size()) - 1, count);
    }

    void badSpacingStops_data()
    {
        QTest::addColumn<QString>("spacing");
        QTest::newRow("empty") << "";
        QTest::newRow("letters") << "abc";
        QTest::newRow("not whole") << "1.5";
        QTest::newRow("beyond 32 bits") << "99999999999";
        QTest::newRow("zero") << "0";
        QTest::newRow("minus zero") << "-0";
    }
    void badSpacingStops()
    {
        QFETCH(QString, spacing);
        TestStore controls;
        controls.tick(Ctl::DrSquares, true);
        controls.set(Ctl::SquareDist, spacing);
        // Declared outside the throwing call, so that whatever was recorded before the error can
        // still be inspected.
        DisplayList list;
        QVERIFY_THROWS_EXCEPTION(ConversionError, drawCoordinateSquares(controls, frame603x403(), list));
        // Other primitives, such as the brush, are tolerated here; a frame would mean that a
        // square was drawn from an unusable spacing.
        for (const Prim &p : list.prims()) QVERIFY(p.kind != PrimKind::FrameRect);
    }

    void zeroNamesTheDivision()
    {
        TestStore controls;
        controls.tick(Ctl::DrSquares, true);
        controls.set(Ctl::SquareDist, "0");
        DisplayList list;
        // Caught by hand because the message matters too: "0" is a proper whole number, so the
        // error has to speak of the zero and not of an unreadable text.
        try {
            drawCoordinateSquares(controls, frame603x403(), list);
            QFAIL("no error");
        } catch (const ConversionError &e) {
            QVERIFY(QString::fromStdString(e.message()).contains("zero", Qt::CaseInsensitive));
        }
    }

    // Unticked, the spacing is not read at all: a text that would fail does nothing.
    void untickedReadsNothing_data()
    {
        QTest::addColumn<QString>("spacing");
        QTest::newRow("letters") << "abc";
        QTest::newRow("zero") << "0";
        QTest::newRow("good") << "18";
    }
    void untickedReadsNothing()
    {
        QFETCH(QString, spacing);
        TestStore controls;
        controls.tick(Ctl::DrSquares, false);
        controls.set(Ctl::SquareDist, spacing);
        DisplayList list;
        drawCoordinateSquares(controls, frame603x403(), list);
        // Stricter than finding no squares: not even the brush may be recorded.
        QVERIFY(list.empty());
    }
};

QTEST_APPLESS_MAIN(TestCoordinateSquares)
#include "test_coordinate_squares.moc"
