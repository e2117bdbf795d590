/*
 * Checks how version and vergence are divided between the two eyes, how the torsion law turns the
 * resulting angles into torsion, and how torsion is read back as whole half degrees. Degrees go in
 * through setVersionVergence or setTorsion and are held in radians per eye. dondersTorsion only
 * returns its value, so a test must store it in the eye before asking for a position. The
 * parameter p places the law between Listing at 0 and L2 at 1. Horizontal vergence is right minus
 * left, while vertical and torsional vergence are left minus right.
 */
#include "model/torsion_law.h"

#include <QtTest>
#include <cmath>
#include <numbers>

using namespace quelm::model;

using std::numbers::pi;

namespace {
double rad(double degrees)
{
    return degrees / 180 * pi;
}
} // namespace

class TestTorsionLaw : public QObject {
    Q_OBJECT
  private slots:
    void vergenceSplitsEvenly()
    {
        EyePair eyes{};
        // The arguments are horizontal version and vergence, then vertical version and vergence.
        // The left eye gets 10 − 40/2 = −10° and 5 + 2/2 = 6°, the right eye 30° and 4°.
        setVersionVergence(eyes, 10, 40, 5, 2);
        QCOMPARE(eyes[LeftEye].horizontal, rad(10 - 20));
        QCOMPARE(eyes[RightEye].horizontal, rad(10 + 20));
        QCOMPARE(eyes[LeftEye].vertical, rad(5 + 1));
        QCOMPARE(eyes[RightEye].vertical, rad(5 - 1));
    }

    void zeroPostureHasNoTorsion_data()
    {
        QTest::addColumn<double>("p");
        QTest::newRow("Listing") << 0.0;
        QTest::newRow("between") << 0.37;
        QTest::newRow("L2") << 1.0;
    }
    void zeroPostureHasNoTorsion()
    {
        QFETCH(double, p);
        EyePair eyes{};
        // QCOMPARE allows doubles a relative error only, so against 0.0 the torsion has to be
        // exactly zero.
        QCOMPARE(dondersTorsion(eyes, LeftEye, p), 0.0);
        QCOMPARE(dondersTorsion(eyes, RightEye, p), 0.0);
    }

    // Version 10° and vertical 10° without vergence: −(10° · 10° in radians) / 2 at any p, which
    // the scroll bars carry as Floor(−1.745) = −2 half degrees of version and no vergence.
    void versionOnlyIsTheSameAtBothEnds_data()
    {
        QTest::addColumn<double>("p");
        QTest::newRow("Listing") << 0.0;
        QTest::newRow("L2") << 1.0;
        QTest::newRow("between") << 0.5;
    }
    void versionOnlyIsTheSameAtBothEnds()
    {
        QFETCH(double, p);
        EyePair eyes{};
        setVersionVergence(eyes, 10, 0, 10, 0);
        const double expected = -rad(10) * rad(10) / 2;
        // The left eye already holds its torsion when the right eye's is computed, and the second
        // result must still come out the same.
        for (Eye e : {LeftEye, RightEye}) eyes[e].torsion = dondersTorsion(eyes, e, p);
        QVERIFY(std::abs(eyes[LeftEye].torsion - expected) < 1e-15);
        QVERIFY(std::abs(eyes[RightEye].torsion - expected) < 1e-15);
        // Ties the formula used for expected to a number worked out separately, in radians:
        // 0.17453 · 0.17453 / 2 = 0.01523.
        QVERIFY(std::abs(expected - (-0.01523)) < 1e-5);
        // Rounding towards zero would give −1 here, so this also fixes the direction of rounding.
        QCOMPARE(torsionVersionPosition(eyes), -2);
        QCOMPARE(torsionVergencePosition(eyes), 0);
    }

    // Under Listing each eye's torsion comes from its own angles; with convergence the left eye
    // has the smaller horizontal angle and so the smaller magnitude.
    void listingUsesEachEyesOwnAngles()
    {
        EyePair eyes{};
        setVersionVergence(eyes, 0, 20, 10, 0);
        const double left = dondersTorsion(eyes, LeftEye, 0);
        const double right = dondersTorsion(eyes, RightEye, 0);
        // The left eye stands at −10° and the right at +10°, so the torsions are +0.01523 and
        // −0.01523 rad. Their mean cancels, which is why the version position below is 0.
        QCOMPARE(left, -rad(-10) * rad(10) / 2);
        QCOMPARE(right, -rad(10) * rad(10) / 2);
        eyes[LeftEye].torsion = left;
        eyes[RightEye].torsion = right;
        // left − right = 2 · 0.01523 rad = 1.745° → 3.49 half degrees of vergence, rounded down.
        QCOMPARE(torsionVergencePosition(eyes), 3);
        QCOMPARE(torsionVersionPosition(eyes), 0);
    }

    // At L2 the eye's own vertical angle combines with the common horizontal direction.
    void l2UsesTheHorizontalVersion()
    {
        EyePair eyes{};
        // Left eye −4° and 12°, right eye 16° and 8°, around a common horizontal direction of 6°.
        // Taking the left eye's own −4° would even turn the sign of its torsion, so the two ends
        // of the scale cannot be confused.
        setVersionVergence(eyes, 6, 20, 10, 4);
        const double version = (eyes[LeftEye].horizontal + eyes[RightEye].horizontal) / 2;
        QVERIFY(std::abs(dondersTorsion(eyes, LeftEye, 1) - (-version * eyes[LeftEye].vertical / 2)) < 1e-15);
        QVERIFY(std::abs(dondersTorsion(eyes, RightEye, 1) - (-version * eyes[RightEye].vertical / 2)) <
                1e-15);
    }

    void positionsRoundDown_data()
    {
        QTest::addColumn<double>("leftDegrees");
        QTest::addColumn<double>("rightDegrees");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("vergence");
        // A torsional version of −3.2° is −6.4 half degrees: −7, i.e. −3.5°; +3.2° gives +3.0°.
        QTest::newRow("negative version") << -3.2 << -3.2 << -7 << 0;
        QTest::newRow("positive version") << 3.2 << 3.2 << 6 << 0;
        // The difference 1 − (−1) = 2° is exactly 4 half degrees. As positions round down, a
        // conversion landing just below 4 would show up as 3.
        QTest::newRow("vergence") << 1.0 << -1.0 << 0 << 4;
    }
    void positionsRoundDown()
    {
        QFETCH(double, leftDegrees);
        QFETCH(double, rightDegrees);
        QFETCH(int, version);
        QFETCH(int, vergence);
        EyePair eyes{};
        eyes[LeftEye].torsion = rad(leftDegrees);
        eyes[RightEye].torsion = rad(rightDegrees);
        QCOMPARE(torsionVersionPosition(eyes), version);
        QCOMPARE(torsionVergencePosition(eyes), vergence);
    }

    void torsionFromVersionAndVergence()
    {
        EyePair eyes{};
        // Gives the left eye +0.5° and the right eye −2.5°: their mean is the version −1° and left
        // minus right is the vergence 3°.
        setTorsion(eyes, -1.0, 3.0);
        QCOMPARE(eyes[LeftEye].torsion, rad(-1.0 + 1.5));
        QCOMPARE(eyes[RightEye].torsion, rad(-1.0 - 1.5));
    }
};

// No application object is created, which is enough for plain calculations; a test using widgets
// would need QTEST_MAIN.
QTEST_APPLESS_MAIN(TestTorsionLaw)
#include "test_torsion_law.moc"
