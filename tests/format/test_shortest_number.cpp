// The export's numbers are std::to_chars's shortest text by definition; writeShortest gives it
// faster. Hand-worked texts at the switches between its forms, then agreement with the library
// over random doubles of every kind and of the export's ranges.
#include "format/shortest_number.h"

#include <QtTest>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

using namespace quelm::format;

namespace {

std::string ours(double value)
{
    char text[shortestRoom];
    return std::string(text, writeShortest(text, value));
}

std::string library(double value)
{
    char text[maxShortestBytes];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

} // namespace

class TestShortestNumber : public QObject {
    Q_OBJECT

  private slots:
    void texts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "-0";
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("negative fraction") << -123.456 << "-123.456";
        QTest::newRow("a third, 17 digits") << 1.0 / 3 << "0.3333333333333333";
        QTest::newRow("two thirds, 17 digits") << 2.0 / 3 << "0.6666666666666666";
        QTest::newRow("17 digits, one before the point") << 1.0000000000000002 << "1.0000000000000002";
        // Fixed while it is no longer than scientific, and on a tie.
        QTest::newRow("10^4, fixed shorter") << 1e4 << "10000";
        QTest::newRow("10^5, scientific shorter") << 1e5 << "1e+05";
        QTest::newRow("1.2 * 10^5, fixed") << 1.2e5 << "120000";
        QTest::newRow("1.23456 * 10^10, fixed on a tie") << 1.23456e10 << "12345600000";
        QTest::newRow("1.23456 * 10^11, scientific") << 1.23456e11 << "1.23456e+11";
        QTest::newRow("10^-3, fixed on a tie") << 1e-3 << "0.001";
        QTest::newRow("10^-4, scientific shorter") << 1e-4 << "1e-04";
        QTest::newRow("1.23 * 10^-4, fixed on a tie") << 1.23e-4 << "0.000123";
        QTest::newRow("1.23 * 10^-5, scientific") << 1.23e-5 << "1.23e-05";
        QTest::newRow("10^-7") << 1e-7 << "1e-07";
        QTest::newRow("10^15") << 1e15 << "1e+15";
        QTest::newRow("10^100, three exponent digits") << 1e100 << "1e+100";
        // Integers: exact up to 2^53, and above it the double's own digits where fixed is shorter.
        QTest::newRow("2^53 - 1") << 9007199254740991.0 << "9007199254740991";
        QTest::newRow("2^53") << 9007199254740992.0 << "9007199254740992";
        QTest::newRow("2^53 + 2") << 9007199254740994.0 << "9007199254740994";
        QTest::newRow("2^63, exact beyond its 16 digits") << 9223372036854775808.0 << "9223372036854775808";
        QTest::newRow("near 1.2345678901234568e20, exact")
            << 123456789012345680000.0 << "123456789012345683968";
        QTest::newRow("10^21") << 1e21 << "1e+21";
        QTest::newRow("10^23, not a double") << 1e23 << "1e+23";
        // The ends of the doubles.
        QTest::newRow("largest") << std::numeric_limits<double>::max() << "1.7976931348623157e+308";
        QTest::newRow("smallest normal") << std::numeric_limits<double>::min() << "2.2250738585072014e-308";
        QTest::newRow("largest subnormal")
            << std::nextafter(std::numeric_limits<double>::min(), 0.0) << "2.225073858507201e-308";
        QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min() << "5e-324";
        QTest::newRow("negative smallest subnormal")
            << -std::numeric_limits<double>::denorm_min() << "-5e-324";
    }
    void texts()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(ours(value)), expected);
        QCOMPARE(QString::fromStdString(library(value)), expected);
    }

    // Every kind of double (random bits: all exponents, subnormals, integers), the export's
    // ranges (angles, positions in cm, their small differences), and the neighbours of the short
    // decimals where the form changes.
    void agreesWithLibrary()
    {
        std::mt19937_64 random(20261225);
        long compared = 0;
        const auto check = [&](double value) {
            ++compared;
            if (ours(value) == library(value)) return true;
            qWarning("%.17g: %s, library %s", value, ours(value).c_str(), library(value).c_str());
            return false;
        };
        for (int k = 0; k < 3000000; ++k)
            if (!check(std::bit_cast<double>(random()))) QFAIL("random bits");
        std::uniform_real_distribution<double> angle(-180, 180), position(-2000, 2000), small(-1e-3, 1e-3);
        for (int k = 0; k < 500000; ++k)
            if (!check(angle(random)) || !check(position(random)) || !check(small(random)))
                QFAIL("the export's ranges");
        for (std::uint64_t n = 0; n < 200000; ++n)
            if (!check(static_cast<double>(n)) ||
                !check(static_cast<double>((std::uint64_t(1) << 53) + 2 * n)))
                QFAIL("integers");
        for (int e = -325; e <= 308; ++e)
            for (int m : {1, 5, 12, 123, 999}) {
                const double value =
                    std::strtod((std::to_string(m) + "e" + std::to_string(e)).c_str(), nullptr);
                for (double v : {value, std::nextafter(value, 0.0), std::nextafter(value, HUGE_VAL), -value})
                    if (!check(v)) QFAIL("near short decimals");
            }
        QVERIFY(compared > 4000000);
    }
};

QTEST_GUILESS_MAIN(TestShortestNumber)
#include "test_shortest_number.moc"
