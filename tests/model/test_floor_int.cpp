// Pixel positions: floor toward minus infinity into 32 bits, saturating, not-a-number far off.
#include "model/floor_int.h"

#include <QtTest>
#include <climits>
#include <limits>
#include <vector>

using namespace quelm::model;

namespace {

struct Case {
    const char *name;
    double value;
    int expected;
};

// The single-value, five-value and all-at-once tests share this list, so a case added here reaches
// all three. It is static, which keeps the returned reference valid.
const std::vector<Case> &cases()
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The limits are tried from both sides: 2147483647.5 floors to INT_MAX itself, and
    // -2147483647.5 floors to -2147483648, which is INT_MIN reached without saturating. Only
    // values beyond these need clamping.
    static const std::vector<Case> list{
        {"zero", 0.0, 0},
        {"minus zero", -0.0, 0},
        {"positive fraction", 2.5, 2},
        {"just below one", 0.9999999999999999, 0},
        {"negative fraction", -2.5, -3},
        {"just below zero", -1e-300, -1},
        {"negative whole", -3.0, -3},
        {"positive whole", 3.0, 3},
        {"below the top", 2147483646.75, 2147483646},
        {"the top", 2147483647.0, INT_MAX},
        {"above the top", 2147483647.5, INT_MAX},
        {"far above", 1e300, INT_MAX},
        {"plus infinity", inf, INT_MAX},
        {"above the bottom", -2147483647.0, -2147483647},
        {"fraction above the bottom", -2147483646.5, -2147483647},
        {"fraction at the bottom", -2147483647.5, INT_MIN},
        {"the bottom", -2147483648.0, INT_MIN},
        {"far below", -1e300, INT_MIN},
        {"minus infinity", -inf, INT_MIN},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), INT_MIN},
    };
    return list;
}

} // namespace

class TestFloorInt : public QObject {
    Q_OBJECT
  private slots:
    void floorToInt_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        for (const Case &c : cases()) QTest::newRow(c.name) << c.value << c.expected;
    }
    void floorToInt()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        // The leading :: is needed because this slot has the same name and would hide the function
        // under test.
        QCOMPARE(::floorToInt(value), expected);
    }

    // Many at once, two at a time where it can: each value beside one inside the range, on either
    // side, and last, alone; and all of them in one go.
    void floorToIntAll_data() { floorToInt_data(); }
    void floorToIntAll()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        // With five values, pairs leave the last one over for the single-value path. The
        // neighbours -0.5 and 7.25 floor to -1 and 7, so a saturating or not-a-number value that
        // disturbed its partner would show there.
        const double values[5] = {value, -0.5, value, 7.25, value};
        int out[5] = {};
        ::floorToIntAll(values, out, 5);
        QCOMPARE(out[0], expected);
        QCOMPARE(out[1], -1);
        QCOMPARE(out[2], expected);
        QCOMPARE(out[3], 7);
        QCOMPARE(out[4], expected);
    }
    void floorToIntAllAtOnce()
    {
        std::vector<double> values;
        for (const Case &c : cases()) values.push_back(c.value);
        // The function writes through a bare pointer, so the output needs its full size
        // beforehand.
        std::vector<int> out(values.size());
        ::floorToIntAll(values.data(), out.data(), values.size());
        // Results are matched to cases by position, which holds because values was filled in list
        // order.
        for (std::size_t k = 0; k < values.size(); ++k) QCOMPARE(out[k], cases()[k].expected);
    }

    void roundHalfEven_data()
    {
        // Ties tell this rounding from others: 2.5 goes down to 2 and 1.5 up to 2, both even,
        // while 2.4 and -2.6 just go to the nearest.
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("-0.5") << -0.5 << 0;
        QTest::newRow("-1.5") << -1.5 << -2;
        QTest::newRow("2.4") << 2.4 << 2;
        QTest::newRow("-2.6") << -2.6 << -3;
        QTest::newRow("beyond the top") << 3e9 << INT_MAX;
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(roundHalfEvenToInt(value), expected);
    }
};

QTEST_MAIN(TestFloorInt)
#include "test_floor_int.moc"
