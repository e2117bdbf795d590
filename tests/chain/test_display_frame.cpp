/*
 * Checks setUpFrame, which turns the client size, display scale and alignment ticks into a
 * DisplayFrame and records the preparation of the bitmap in a DisplayList. The frame carries the
 * pixels per right angle, the centre pixel and the alignment offsets. Its mapToPixel then places
 * display units, where 1 is 90 degrees, on whole pixels. The tests cover these results separately,
 * with odd sizes chosen so that the different rounding of scale, centre and mapped points shows.
 */
#include "chain/display_stages.h"
#include "support/test_store.h"

#include <QtTest>
#include <limits>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;

// Lets Size serve as a QTest column type. The macro specialises a Qt template, so it has to stand
// at global scope, outside the unnamed namespace, and after the using directives that make the
// bare name Size known.
Q_DECLARE_METATYPE(Size)
using namespace quelm::chain;

namespace {

// Everything in the state but the scale keeps its default. The caller supplies the list, so it can
// look at the recorded primitives after the call.
DisplayFrame frameFor(Size size, double scale, TestStore &controls, DisplayList &list)
{
    ProgramState state;
    state.displayScale = scale;
    return setUpFrame(controls, state, size, list);
}

} // namespace

class TestDisplayFrame : public QObject {
    Q_OBJECT
  private slots:
    void scaleAndCentre_data()
    {
        QTest::addColumn<Size>("size");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("pixelsPerUnit");
        QTest::addColumn<int>("centerX");
        QTest::addColumn<int>("centerY");
        QTest::newRow("600x400 at 5") << Size{600, 400} << 5.0 << 1000.0 << 300 << 200;
        // The scale keeps the half, 413 / 2 = 206.5, while the centre drops it: 627 / 2 gives 313
        // and 413 / 2 gives 206.
        QTest::newRow("627x413 at 1, half not rounded") << Size{627, 413} << 1.0 << 206.5 << 313 << 206;
        QTest::newRow("627x413 at 5") << Size{627, 413} << 5.0 << 1032.5 << 313 << 206;
        // The shorter side sets the scale, here the width: 413 / 2 · 2 = 413.
        QTest::newRow("tall 413x627 at 2") << Size{413, 627} << 2.0 << 413.0 << 206 << 313;
        QTest::newRow("3x3") << Size{3, 3} << 1.0 << 1.5 << 1 << 1;
        QTest::newRow("empty") << Size{0, 0} << 5.0 << 0.0 << 0 << 0;
    }
    void scaleAndCentre()
    {
        QFETCH(Size, size);
        QFETCH(double, scale);
        TestStore controls;
        DisplayList list;
        const DisplayFrame f = frameFor(size, scale, controls, list);
        QCOMPARE(f.width, size.width);
        QCOMPARE(f.height, size.height);
        // QTEST fetches the named column of the current row itself, so the expected values need no
        // QFETCH.
        QTEST(f.pixelsPerUnit, "pixelsPerUnit");
        QTEST(f.centerX, "centerX");
        QTEST(f.centerY, "centerY");
    }

    // The bitmap takes the client size first, then becomes black all over; nothing else is drawn.
    void resizesThenClears()
    {
        TestStore controls;
        DisplayList list;
        frameFor(Size{627, 413}, 5.0, controls, list);
        const std::vector<Prim> &p = list.prims();
        // Checked first, because a shorter list would send the indices below past its end.
        QCOMPARE(p.size(), std::size_t(4));
        QCOMPARE(p[0].kind, PrimKind::Resize);
        QCOMPARE(p[0].x1, 627);
        QCOMPARE(p[0].y1, 413);
        QCOMPARE(p[1].kind, PrimKind::SetPen);
        QCOMPARE(p[1].color, rgb(0, 0, 0));
        QCOMPARE(p[2].kind, PrimKind::SetBrush);
        QCOMPARE(p[2].color, rgb(0, 0, 0));
        QCOMPARE(p[3].kind, PrimKind::FillRect);
        QCOMPARE(QList<int>({p[3].x1, p[3].y1, p[3].x2, p[3].y2}), QList<int>({0, 0, 627, 413}));
    }

    void mapping_data()
    {
        QTest::addColumn<Size>("size");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("18 right, 9 down") << Size{600, 400} << 5.0 << 0.2 << 0.1 << 500 << 300;
        QTest::newRow("origin") << Size{627, 413} << 1.0 << 0.0 << 0.0 << 313 << 206;
        // One pixel per unit and centre (1, 1): -1.5 lands at -0.5, which must go down to -1.
        // Cutting towards zero would give 0.
        QTest::newRow("minus half floors to -1") << Size{2, 2} << 1.0 << -1.5 << -1.5 << -1 << -1;
        QTest::newRow("minus quarter, plus quarter") << Size{2, 2} << 1.0 << -1.25 << 0.25 << -1 << 1;
        QTest::newRow("exact edge") << Size{2, 2} << 1.0 << -1.0 << 1.0 << 0 << 2;
        // With 206.5 pixels per unit, -206.5 floors to -207 and 313 - 207 = 106, while 206.5
        // floors to 206 and 206 + 206 = 412.
        QTest::newRow("half of odd side") << Size{627, 413} << 1.0 << -1.0 << 1.0 << 106 << 412;
        // Converting a double beyond the range of int is undefined in C++, so the mapping has to
        // limit the value to the int range before it converts.
        QTest::newRow("far off saturates")
            << Size{600, 400} << 5.0 << 1e300 << -1e300 << std::numeric_limits<int>::max()
            << std::numeric_limits<int>::min();
    }
    void mapping()
    {
        QFETCH(Size, size);
        QFETCH(double, scale);
        QFETCH(double, dx);
        QFETCH(double, dy);
        TestStore controls;
        DisplayList list;
        const PixelPos p = frameFor(size, scale, controls, list).mapToPixel(dx, dy);
        QTEST(p.x, "x");
        QTEST(p.y, "y");
    }

    // Both offsets come from the right eye: the vertical one negated, the horizontal one not.
    void alignOffsets_data()
    {
        QTest::addColumn<bool>("alignX");
        QTest::addColumn<bool>("alignY");
        QTest::addColumn<double>("offsetX");
        QTest::addColumn<double>("offsetY");
        QTest::newRow("both") << true << true << 0.1 << -0.2;
        // An unticked direction must give exactly zero: the fuzzy comparison of doubles leaves no
        // tolerance around 0.0.
        QTest::newRow("horizontal only") << true << false << 0.1 << 0.0;
        QTest::newRow("vertical only") << false << true << 0.0 << -0.2;
        QTest::newRow("neither") << false << false << 0.0 << 0.0;
    }
    void alignOffsets()
    {
        QFETCH(bool, alignX);
        QFETCH(bool, alignY);
        TestStore controls;
        controls.tick(Ctl::DrAlignX, alignX);
        controls.tick(Ctl::DrAlignY, alignY);
        ProgramState state;
        // All six angles differ, so that taking the wrong eye or the wrong angle shows in the
        // result.
        state.currentAngles[LeftEye] = {0.4, 0.5, 0.6};
        state.currentAngles[RightEye] = {0.1, 0.2, 0.3};
        DisplayList list;
        const DisplayFrame f = setUpFrame(controls, state, Size{600, 400}, list);
        QTEST(f.alignOffsetX, "offsetX");
        QTEST(f.alignOffsetY, "offsetY");
    }
};

QTEST_APPLESS_MAIN(TestDisplayFrame)
#include "test_display_frame.moc"
