/*
 * Checks the geometry that takes a point in front of the head to angles and display units for one
 * eye. toEyeFrame brings a point or direction into the turned eye's axes, magnify or
 * toReferenceFrame may then change it, and angularCoordinates, referenceShift and toDisplayUnits
 * turn it into a pair of numbers. The axes are x ahead, y to the right and z down, and the
 * functions take radians while the tables are in degrees. The last argument of toEyeFrame matters
 * throughout: true for positions, measured from the eye centre, and false for directions, which
 * are not shifted. Expected values are worked by hand or come from identities such as a turn and
 * its inverse.
 */
#include "model/retina.h"

#include <QtTest>
#include <cmath>
#include <numbers>

using namespace quelm::model;

namespace {

constexpr double pi = std::numbers::pi;

double rad(double degrees)
{
    return degrees / 180.0 * pi;
}
double deg(double radians)
{
    return radians * 180.0 / pi;
}

// The tolerance is absolute, which suits expected values of 0 where a relative one would be
// useless. A not-a-number on either side makes the comparison false, so it fails the test.
bool near(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

// This is a macro so that QVERIFY2 returns from the test slot itself and the message can quote the
// expression. Its arguments appear more than once in the expansion, so they must have no side
// effects.
#define COMPARE_NEAR(actual, expected, tolerance)                                                            \
    QVERIFY2(near((actual), (expected), (tolerance)), qPrintable(QStringLiteral("%1 is %2, expected %3")     \
                                                                     .arg(QLatin1String(#actual))            \
                                                                     .arg((actual), 0, 'g', 12)              \
                                                                     .arg((expected), 0, 'g', 12)))

EyeAngles posture(double hDeg, double vDeg, double tDeg)
{
    return {rad(hDeg), rad(vDeg), rad(tDeg)};
}

// Worked out apart from toEyeFrame so that it can check it. At rest it is (1, 0, 0); a positive
// horizontal angle turns it to the left (-y) and a positive vertical angle down (+z). Torsion
// turns the eye about this very line and so has no part in it. The length is 1, so a multiple of
// it is a true distance.
Vector3 lineOfSight(const EyeAngles &a)
{
    return {std::cos(a.horizontal) * std::cos(a.vertical), -std::sin(a.horizontal),
            std::cos(a.horizontal) * std::sin(a.vertical)};
}

} // namespace

// The enums are table columns, which QtTest holds as variants.
Q_DECLARE_METATYPE(CoordSystem)
Q_DECLARE_METATYPE(Eye)

class TestRetina : public QObject {
    Q_OBJECT
  private slots:
    void eyeCentres()
    {
        QCOMPARE(eyeCentre(LeftEye).y, -3.5);
        QCOMPARE(eyeCentre(RightEye).y, 3.5);
        QCOMPARE(eyeCentre(LeftEye).x, 0.0);
        QCOMPARE(eyeCentre(RightEye).z, 0.0);
    }

    void planeCentreAtRest_data()
    {
        QTest::addColumn<Eye>("eye");
        QTest::addColumn<CoordSystem>("system");
        QTest::addColumn<double>("hDegrees");
        QTest::addColumn<double>("hUnits");
        // atan(3.5 / 11) = 17.650 degrees = 0.19611 of a right angle.
        QTest::newRow("left Fick") << LeftEye << CoordSystem::Fick << 17.650 << 0.19611;
        // The point lies at the height of the eye, and with no vertical part both systems give the
        // same horizontal angle.
        QTest::newRow("left HH") << LeftEye << CoordSystem::HH << 17.650 << 0.19611;
        QTest::newRow("right Fick") << RightEye << CoordSystem::Fick << -17.650 << -0.19611;
        QTest::newRow("right HH") << RightEye << CoordSystem::HH << -17.650 << -0.19611;
    }
    void planeCentreAtRest()
    {
        QFETCH(Eye, eye);
        QFETCH(CoordSystem, system);
        QFETCH(double, hDegrees);
        QFETCH(double, hUnits);
        // The left eye sits at y = -3.5, so a point straight ahead of the head is at (11, 3.5, 0)
        // from it, to its right.
        const Vector3 p = toEyeFrame({11, 0, 0}, eye, EyeAngles{}, true);
        const Angular a = angularCoordinates(p, system);
        // The tolerances are half a unit of the last digit written in the table: 17.650 degrees
        // here, and 0.19611 below.
        COMPARE_NEAR(deg(a.h), hDegrees, 5e-4);
        COMPARE_NEAR(a.v, 0.0, 1e-15);
        const Angular d = toDisplayUnits(a);
        COMPARE_NEAR(d.h, hUnits, 5e-6);
        COMPARE_NEAR(d.v, 0.0, 1e-15);
    }

    void directionIsNotShifted()
    {
        // The same numbers taken as a position would give y = 3.5; a direction has no starting
        // point to measure from.
        const Vector3 d = toEyeFrame({11, 0, 0}, LeftEye, EyeAngles{}, false);
        QCOMPARE(d.x, 11.0);
        QCOMPARE(d.y, 0.0);
        QCOMPARE(d.z, 0.0);
    }

    void lineOfSightIsOrigin_data()
    {
        QTest::addColumn<Eye>("eye");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("distance");
        QTest::addColumn<CoordSystem>("system");
        QTest::newRow("rest left Fick") << LeftEye << 0.0 << 0.0 << 0.0 << 11.0 << CoordSystem::Fick;
        QTest::newRow("converged right HH") << RightEye << 5.0 << 0.0 << 0.0 << 40.0 << CoordSystem::HH;
        QTest::newRow("left up and right Fick")
            << LeftEye << -20.0 << -15.0 << 4.0 << 7.0 << CoordSystem::Fick;
        QTest::newRow("left up and right HH") << LeftEye << -20.0 << -15.0 << 4.0 << 7.0 << CoordSystem::HH;
        QTest::newRow("right down left torsion Fick")
            << RightEye << 30.0 << 25.0 << -10.0 << 100.0 << CoordSystem::Fick;
        QTest::newRow("right down left torsion HH")
            << RightEye << 30.0 << 25.0 << -10.0 << 100.0 << CoordSystem::HH;
        QTest::newRow("steep HH") << LeftEye << 60.0 << -70.0 << 30.0 << 2.5 << CoordSystem::HH;
    }
    void lineOfSightIsOrigin()
    {
        QFETCH(Eye, eye);
        QFETCH(double, h);
        QFETCH(double, v);
        QFETCH(double, t);
        QFETCH(double, distance);
        QFETCH(CoordSystem, system);
        const EyeAngles a = posture(h, v, t);
        // The point is put on the line of sight at the given distance from the eye centre, so any
        // posture must bring it to the origin of the angles.
        const Vector3 p = eyeCentre(eye) + distance * lineOfSight(a);
        const Vector3 e = toEyeFrame(p, eye, a, true);
        // The angles alone cannot prove this, since a point straight behind the eye also gives 0
        // and 0.
        QVERIFY(e.x > 0);
        const Angular c = angularCoordinates(e, system);
        COMPARE_NEAR(c.h, 0.0, 1e-12);
        COMPARE_NEAR(c.v, 0.0, 1e-12);
    }

    void torsionTurnsRightwardAxisDown()
    {
        // The eye's rightward axis seen from the head after a positive torsion.
        const Vector3 right = toReferenceFrame({0, 1, 0}, posture(0.0, 0.0, 30.0));
        COMPARE_NEAR(right.y, std::cos(rad(30.0)), 1e-15);
        // The sine of 30 degrees: the rightward axis has dipped by half its length, z being down.
        COMPARE_NEAR(right.z, 0.5, 1e-15);
        // And a head point below the line of sight appears nearer the eye's rightward axis.
        const Vector3 below = toEyeFrame({10, 0, 1}, LeftEye, posture(0.0, 0.0, 30.0), false);
        // The downward part 1 adds sin 30° = 0.5 along the tilted rightward axis.
        QVERIFY(below.y > 0);
    }

    void diagonal_data()
    {
        QTest::addColumn<CoordSystem>("system");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("v");
        // atan(cos 45°) = 35.264 degrees.
        QTest::newRow("Fick") << CoordSystem::Fick << 45.0 << 35.264;
        // The two systems swap roles on the diagonal. Fick takes the horizontal angle as atan(1 /
        // 1) = 45 and the vertical one over the length √2 of the other two parts; HH does it the
        // other way round.
        QTest::newRow("HH") << CoordSystem::HH << 35.264 << 45.0;
    }
    void diagonal()
    {
        QFETCH(CoordSystem, system);
        QFETCH(double, h);
        QFETCH(double, v);
        const Angular a = angularCoordinates({1, 1, 1}, system);
        COMPARE_NEAR(deg(a.h), h, 5e-4);
        COMPARE_NEAR(deg(a.v), v, 5e-4);
    }

    // With x exactly 0 there is no ratio to take. The rows vary the signs and include 0 / 0 to
    // show that the answer is a fixed right angle, not one that follows the side or turns into
    // not-a-number.
    void nothingAhead_data()
    {
        QTest::addColumn<CoordSystem>("system");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("z");
        QTest::newRow("Fick") << CoordSystem::Fick << 2.0 << -3.0;
        QTest::newRow("HH") << CoordSystem::HH << 2.0 << -3.0;
        QTest::newRow("Fick leftwards up") << CoordSystem::Fick << -4.0 << -1.0;
        QTest::newRow("HH at the centre") << CoordSystem::HH << 0.0 << 0.0;
    }
    void nothingAhead()
    {
        QFETCH(CoordSystem, system);
        QFETCH(double, y);
        QFETCH(double, z);
        const Angular a = angularCoordinates({0.0, y, z}, system);
        QCOMPARE(a.h, pi / 2);
        QCOMPARE(a.v, pi / 2);
        const Angular d = toDisplayUnits(a);
        QCOMPARE(d.h, 1.0);
        QCOMPARE(d.v, 1.0);
    }

    // The angles depend on ratios such as 3 / 10, which stay the same when all three signs flip.
    // Code that has to tell front from back must look at the sign of x before it gets here.
    void behindTheEyeIsReflected()
    {
        const Angular front = angularCoordinates({10, 3, -2}, CoordSystem::Fick);
        const Angular back = angularCoordinates({-10, -3, 2}, CoordSystem::Fick);
        QCOMPARE(back.h, front.h);
        QCOMPARE(back.v, front.v);
    }

    void referenceUndoesEye_data()
    {
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("z");
        QTest::newRow("rest") << 0.0 << 0.0 << 0.0 << 1.0 << 2.0 << 3.0;
        QTest::newRow("horizontal only") << 25.0 << 0.0 << 0.0 << 0.0 << 1.0 << 0.0;
        QTest::newRow("vertical only") << 0.0 << -30.0 << 0.0 << 1.0 << 0.0 << 0.0;
        QTest::newRow("torsion only") << 0.0 << 0.0 << 12.0 << 0.0 << 0.0 << 1.0;
        QTest::newRow("all three") << 17.0 << -8.0 << 5.5 << 0.3 << -0.7 << 0.64;
        QTest::newRow("large") << -80.0 << 75.0 << -45.0 << -2.0 << 5.0 << 11.0;
    }
    // toReferenceFrame turns back by the angles it is given, so with the eye's own posture it has
    // to undo toEyeFrame whatever the order of the three turns.
    void referenceUndoesEye()
    {
        QFETCH(double, h);
        QFETCH(double, v);
        QFETCH(double, t);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, z);
        const EyeAngles a = posture(h, v, t);
        for (Eye eye : {LeftEye, RightEye}) {
            const Vector3 back = toReferenceFrame(toEyeFrame({x, y, z}, eye, a, false), a);
            COMPARE_NEAR(back.x, x, 1e-12);
            COMPARE_NEAR(back.y, y, 1e-12);
            COMPARE_NEAR(back.z, z, 1e-12);
            // A position comes back measured from the eye centre.
            const Vector3 pos = toReferenceFrame(toEyeFrame({x, y, z}, eye, a, true), a);
            COMPARE_NEAR(pos.x, x, 1e-12);
            // The turn is undone but the shift is not: y = 2 comes back as 5.5 for the left eye
            // and -1.5 for the right.
            COMPARE_NEAR(pos.y, y - eyeCentre(eye).y, 1e-12);
            COMPARE_NEAR(pos.z, z, 1e-12);
        }
    }

    // With the reference equal to the current posture the coordinates are those of the head-frame
    // direction from the eye centre, shifted by (+H, -V).
    void referenceEqualsCurrent_data()
    {
        QTest::addColumn<Eye>("eye");
        QTest::addColumn<CoordSystem>("system");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<double>("dz");
        QTest::addColumn<double>("headH");
        QTest::addColumn<double>("headV");
        // Directions from the eye centre whose head-frame coordinates are plain by hand.
        QTest::newRow("left 45 right Fick")
            << LeftEye << CoordSystem::Fick << 10.0 << 10.0 << 0.0 << 45.0 << 0.0;
        QTest::newRow("left 45 right HH") << LeftEye << CoordSystem::HH << 10.0 << 10.0 << 0.0 << 45.0 << 0.0;
        QTest::newRow("right 45 down Fick")
            << RightEye << CoordSystem::Fick << 5.0 << 0.0 << 5.0 << 0.0 << 45.0;
        QTest::newRow("right 45 down HH") << RightEye << CoordSystem::HH << 5.0 << 0.0 << 5.0 << 0.0 << 45.0;
        QTest::newRow("right diagonal Fick")
            << RightEye << CoordSystem::Fick << 3.0 << 3.0 << 3.0 << 45.0 << 35.264;
        QTest::newRow("left diagonal HH")
            << LeftEye << CoordSystem::HH << 3.0 << 3.0 << 3.0 << 35.264 << 45.0;
    }
    void referenceEqualsCurrent()
    {
        QFETCH(Eye, eye);
        QFETCH(CoordSystem, system);
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(double, dz);
        QFETCH(double, headH);
        QFETCH(double, headV);
        // All three angles differ from 0, so a turn left out or a wrong sign cannot go unnoticed.
        const EyeAngles a = posture(10.0, -5.0, 3.0);
        const Vector3 p = eyeCentre(eye) + Vector3{dx, dy, dz};
        // Turning in and out by the same posture leaves just the offset dx, dy, dz from the eye
        // centre, whose angles the table gives.
        const Vector3 e = toReferenceFrame(toEyeFrame(p, eye, a, true), a);
        const Angular c = referenceShift(angularCoordinates(e, system), a);
        COMPARE_NEAR(deg(c.h), headH + 10.0, 5e-4);
        // The shift subtracts the vertical angle, and taking away -5 adds 5: 45 becomes 50.
        COMPARE_NEAR(deg(c.v), headV + 5.0, 5e-4);
    }

    void referenceShiftSigns()
    {
        // Horizontal is 0.1 + 0.3 = 0.4 and vertical 0.2 - 0.5 = -0.3. The torsion of 0.7 must
        // leave no trace.
        const Angular s = referenceShift({0.1, 0.2}, EyeAngles{0.3, 0.5, 0.7});
        COMPARE_NEAR(s.h, 0.4, 1e-15);
        COMPARE_NEAR(s.v, -0.3, 1e-15);
    }

    void unitMagnificationKeeps_data()
    {
        QTest::addColumn<Eye>("eye");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("z");
        QTest::newRow("rest") << LeftEye << 0.0 << 0.0 << 0.0 << 11.0 << -5.0 << -5.0;
        QTest::newRow("turned") << RightEye << 12.0 << -7.0 << 4.0 << 30.0 << 2.0 << 6.0;
        QTest::newRow("behind") << LeftEye << -20.0 << 10.0 << -3.0 << -8.0 << 1.0 << 2.0;
    }
    void unitMagnificationKeeps()
    {
        QFETCH(Eye, eye);
        QFETCH(double, h);
        QFETCH(double, v);
        QFETCH(double, t);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, z);
        const EyeAngles a = posture(h, v, t);
        const Vector3 p = toEyeFrame({x, y, z}, eye, a, true);
        // magnify works along the head's axes but on a point in the eye's frame, so the three axes
        // are turned into that frame too, as directions without the shift.
        const Vector3 ex = toEyeFrame({1, 0, 0}, eye, a, false);
        const Vector3 ey = toEyeFrame({0, 1, 0}, eye, a, false);
        const Vector3 ez = toEyeFrame({0, 0, 1}, eye, a, false);
        // A factor of 1 has to give the point back, also for the row behind the head, where the
        // straight-ahead part is negative and must keep its sign.
        const Vector3 m = magnify(p, ex, ey, ez, 1.0, 1.0);
        COMPARE_NEAR(m.x, p.x, 1e-12);
        COMPARE_NEAR(m.y, p.y, 1e-12);
        COMPARE_NEAR(m.z, p.z, 1e-12);
    }

    void nothingAheadCollapses()
    {
        // Head-centred straight-ahead component exactly 0: the lens has no angle to scale.
        const Vector3 p = toEyeFrame({0, 4, 2}, LeftEye, EyeAngles{}, true);
        // Even with both factors 1 the point is not kept here, unlike in unitMagnificationKeeps:
        // (0, 7.5, 2) becomes the zero vector.
        const Vector3 m = magnify(p, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1.0, 1.0);
        QCOMPARE(m.x, 0.0);
        QCOMPARE(m.y, 0.0);
        QCOMPARE(m.z, 0.0);
        // The zero vector again has x = 0, so it ends up as the same fixed 1.0 as in nothingAhead.
        const Angular d = toDisplayUnits(angularCoordinates(m, CoordSystem::Fick));
        QCOMPARE(d.h, 1.0);
        QCOMPARE(d.v, 1.0);
    }

    // The factors scale angles, not distances. Doubling 10 degrees gives a tangent of 0.364, while
    // doubling its tangent would give 0.353, which is 19.4 degrees and far outside the tolerance.
    void doubledAngle_data()
    {
        QTest::addColumn<Eye>("eye");
        QTest::addColumn<double>("magX");
        QTest::addColumn<double>("magY");
        QTest::addColumn<double>("hIn");
        QTest::addColumn<double>("vIn");
        QTest::addColumn<double>("hOut");
        QTest::addColumn<double>("vOut");
        QTest::newRow("left horizontal") << LeftEye << 2.0 << 1.0 << 10.0 << 0.0 << 20.0 << 0.0;
        QTest::newRow("right horizontal") << RightEye << 2.0 << 1.0 << 10.0 << 0.0 << 20.0 << 0.0;
        QTest::newRow("vertical") << RightEye << 1.0 << 2.0 << 0.0 << 10.0 << 0.0 << 20.0;
        QTest::newRow("halved both") << LeftEye << 0.5 << 0.5 << -30.0 << 20.0 << -15.0 << 10.0;
    }
    void doubledAngle()
    {
        QFETCH(Eye, eye);
        QFETCH(double, magX);
        QFETCH(double, magY);
        QFETCH(double, hIn);
        QFETCH(double, vIn);
        QFETCH(double, hOut);
        QFETCH(double, vOut);
        // Head-centred angles are arctangents over the straight-ahead component.
        const Vector3 offset{20.0, 20.0 * std::tan(rad(hIn)), 20.0 * std::tan(rad(vIn))};
        // The offset is added to the eye centre because toEyeFrame takes it off again, so the
        // angles hold as seen from this eye.
        const Vector3 p = eyeCentre(eye) + offset;
        const EyeAngles a = posture(5.0, 3.0, 2.0);
        const Vector3 ex = toEyeFrame({1, 0, 0}, eye, a, false);
        const Vector3 ey = toEyeFrame({0, 1, 0}, eye, a, false);
        const Vector3 ez = toEyeFrame({0, 0, 1}, eye, a, false);
        const Vector3 m = magnify(toEyeFrame(p, eye, a, true), ex, ey, ez, magX, magY);
        // The products with the turned axes bring the result back to the head's directions, where
        // the angles were defined.
        const double ma = dot(m, ex), mb = dot(m, ey), mc = dot(m, ez);
        // Magnifying moves the point sideways and keeps its straight-ahead part, so the angles
        // below are measured over the same 20.
        COMPARE_NEAR(ma, 20.0, 1e-12);
        COMPARE_NEAR(deg(std::atan(mb / ma)), hOut, 1e-9);
        COMPARE_NEAR(deg(std::atan(mc / ma)), vOut, 1e-9);
    }

    void doubledAngleAtRestInFick()
    {
        const Vector3 p = toEyeFrame(eyeCentre(LeftEye) + Vector3{20.0, 20.0 * std::tan(rad(10.0)), 0.0},
                                     LeftEye, EyeAngles{}, true);
        // At rest the eye's axes are those of the head, so plain unit vectors serve. The doubled
        // angle then shows directly in the Fick coordinates.
        const Vector3 m = magnify(p, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 2.0, 1.0);
        COMPARE_NEAR(deg(angularCoordinates(m, CoordSystem::Fick).h), 20.0, 1e-9);
    }
};

QTEST_GUILESS_MAIN(TestRetina)
#include "test_retina.moc"
