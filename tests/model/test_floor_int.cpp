// Pixel positions: floor toward minus infinity into 32 bits, saturating, not-a-number far off.
#include "model/floor_int.h"

#include <QtTest>
#include <climits>
#include <limits>

using namespace quelm::model;

class TestFloorInt : public QObject {
    Q_OBJECT
  private slots:
    void floorToInt_data()
    {
        constexpr double inf = std::numeric_limits<double>::infinity();
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("zero") << 0.0 << 0;
        QTest::newRow("minus zero") << -0.0 << 0;
        QTest::newRow("positive fraction") << 2.5 << 2;
        QTest::newRow("just below one") << 0.9999999999999999 << 0;
        QTest::newRow("negative fraction") << -2.5 << -3;
        QTest::newRow("just below zero") << -1e-300 << -1;
        QTest::newRow("negative whole") << -3.0 << -3;
        QTest::newRow("positive whole") << 3.0 << 3;
        QTest::newRow("below the top") << 2147483646.75 << 2147483646;
        QTest::newRow("the top") << 2147483647.0 << INT_MAX;
        QTest::newRow("above the top") << 2147483647.5 << INT_MAX;
        QTest::newRow("far above") << 1e300 << INT_MAX;
        QTest::newRow("plus infinity") << inf << INT_MAX;
        QTest::newRow("above the bottom") << -2147483647.0 << -2147483647;
        QTest::newRow("fraction above the bottom") << -2147483646.5 << -2147483647;
        QTest::newRow("fraction at the bottom") << -2147483647.5 << INT_MIN;
        QTest::newRow("the bottom") << -2147483648.0 << INT_MIN;
        QTest::newRow("far below") << -1e300 << INT_MIN;
        QTest::newRow("minus infinity") << -inf << INT_MIN;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << INT_MIN;
    }
    void floorToInt()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(::floorToInt(value), expected);
    }

    void roundHalfEven_data()
    {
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
