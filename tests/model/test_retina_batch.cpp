// The batch forms of magnify and angularCoordinates give the single-point results bit for bit.
#include "model/retina_batch.h"

#include <QtTest>
#include <cstring>
#include <vector>

using namespace quelm::model;

// Lets the Fick and HH rows below carry a CoordSystem in a QTest data column, which stores its
// values by metatype.
Q_DECLARE_METATYPE(CoordSystem)

namespace {

// Compares the bytes, not the values. With == a result of 0.0 would match −0.0, and a NaN would
// never match itself; here signed zeros differ and identical NaNs agree.
bool same(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Points in every octant, on the axes, straight ahead, beside the eye (x = 0) and behind it.
std::vector<Vector3> points()
{
    std::vector<Vector3> out;
    // 8 · 8 · 4 = 256 points with z running fastest, so index k is 32 · (x index) + 4 · (y index)
    // + (z index). A failure at "point 100" = 32 · 3 + 4 · 1 + 0 is x = 0.0, y = −1.0, z = −5.5.
    const double values[] = {-7.25, -1.0, -0.001, 0.0, 0.3, 2.0, 11.0, 1e6};
    for (double x : values)
        for (double y : values)
            for (double z : {-5.5, 0.0, 0.7, 3.0}) out.push_back({x, y, z});
    return out;
}

// Unit axes turned a little, as the head axes come out of an eye's frame.
struct Axes {
    // Rounded to four decimals, so unit length and right angles hold only approximately. That is
    // enough here because both forms are given the same axes.
    Vector3 ex{0.9949, 0.0998, 0.0174}, ey{-0.0998, 0.9950, 0.0}, ez{-0.0173, -0.0017, 0.9998};
};

} // namespace

class TestRetinaBatch : public QObject {
    Q_OBJECT
  private slots:
    void magnifyAllIsMagnify_data()
    {
        QTest::addColumn<double>("magX");
        QTest::addColumn<double>("magY");
        QTest::newRow("1.1") << 1.1 << 1.1;
        // Different factors per axis reveal an exchange of magX and magY, which the equal rows
        // cannot show.
        QTest::newRow("unequal") << 0.8 << 1.3;
        QTest::newRow("1") << 1.0 << 1.0;
    }
    void magnifyAllIsMagnify()
    {
        QFETCH(double, magX);
        QFETCH(double, magY);
        const Axes ax;
        const std::vector<Vector3> all = points();
        // Splits the points into batches of at most maxBatchPoints, the last one taking what is
        // left. With a limit of 100, for example, the batches would hold 100, 100 and 56 points.
        for (std::size_t first = 0; first < all.size(); first += maxBatchPoints) {
            const std::size_t n = std::min(maxBatchPoints, all.size() - first);
            // magnifyAll overwrites its argument, so it gets a copy and the originals in all
            // remain as input for the single-point calls.
            std::vector<Vector3> batch(all.begin() + first, all.begin() + first + n);
            magnifyAll(batch, ax.ex, ax.ey, ax.ez, magX, magY);
            for (std::size_t k = 0; k < n; ++k) {
                const Vector3 one = magnify(all[first + k], ax.ex, ax.ey, ax.ez, magX, magY);
                QVERIFY2(same(batch[k].x, one.x) && same(batch[k].y, one.y) && same(batch[k].z, one.z),
                         qPrintable(QString("point %1").arg(first + k)));
            }
        }
    }

    void angularCoordinatesAllIsAngularCoordinates_data()
    {
        QTest::addColumn<CoordSystem>("system");
        QTest::newRow("Fick") << CoordSystem::Fick;
        QTest::newRow("HH") << CoordSystem::HH;
    }
    void angularCoordinatesAllIsAngularCoordinates()
    {
        QFETCH(CoordSystem, system);
        const std::vector<Vector3> all = points();
        for (std::size_t first = 0; first < all.size(); first += maxBatchPoints) {
            const std::size_t n = std::min(maxBatchPoints, all.size() - first);
            // Sized before the call because the results are written into existing elements, one
            // for each input point.
            std::vector<Angular> out(n);
            angularCoordinatesAll(std::span(all).subspan(first, n), system, out);
            for (std::size_t k = 0; k < n; ++k) {
                const Angular one = angularCoordinates(all[first + k], system);
                QVERIFY2(same(out[k].h, one.h) && same(out[k].v, one.v),
                         qPrintable(QString("point %1").arg(first + k)));
            }
        }
    }

    void toDisplayUnitsAllIsTheShiftAndTheUnits_data()
    {
        QTest::addColumn<bool>("withReference");
        QTest::newRow("no reference") << false;
        QTest::newRow("reference") << true;
    }
    void toDisplayUnitsAllIsTheShiftAndTheUnits()
    {
        QFETCH(bool, withReference);
        const EyeAngles reference{0.2617993877991494, -0.1396263401595464, 0.05};
        std::vector<Angular> all;
        // These angles go through in a single call, not in batches like the points of the other
        // two tests.
        for (const Vector3 &p : points()) all.push_back(angularCoordinates(p, CoordSystem::HH));
        std::vector<Angular> batch = all;
        // A null reference stands for no shift, in which case only the change of units is
        // expected.
        toDisplayUnitsAll(batch, withReference ? &reference : nullptr);
        for (std::size_t k = 0; k < all.size(); ++k) {
            // The order matters: the shift works on the angles as computed, and the change of
            // units comes last.
            const Angular one = toDisplayUnits(withReference ? referenceShift(all[k], reference) : all[k]);
            QVERIFY2(same(batch[k].h, one.h) && same(batch[k].v, one.v),
                     qPrintable(QString("point %1").arg(k)));
        }
    }
};

QTEST_MAIN(TestRetinaBatch)
#include "test_retina_batch.moc"
