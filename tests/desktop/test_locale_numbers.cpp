// The locale's decimal separator, which the desktop's numbers are written and read with.
#include "desktop/locale_numbers.h"

#include "support/c_locales.h"

#include <QLocale>
#include <QtTest>
#include <clocale>

using namespace quelm::desktop;

// Every test runs under the C library's locale C and again under real comma locales, as
// QApplication sets it from the environment of a German or French desktop; the separator comes
// from Qt's default locale alone.
class TestLocaleNumbers : public QObject {
    Q_OBJECT
    CLocales locales;

  private slots:
    void initTestCase_data() { CLocales::initTestCase_data(); }
    void initTestCase() { locales.initTestCase(); }
    void init() { CLocales::init(); }
    void cleanupTestCase() { CLocales::cleanupTestCase(); }

    void pointLocale()
    {
        QCOMPARE(decimalSeparator(), QChar('.'));
        QCOMPARE(formatFloat("00.0", 7.5), QString("07.5"));
        QCOMPARE(parseFloat("07,5"), 7.5);
        QCOMPARE(parseInt(" -18 "), -18);
        QVERIFY(!tryParseInt("12.5"));
    }

    void commaLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(formatFloat("00.0", 7.5), QString("07,5"));
        QCOMPARE(formatFloat("##.000", -0.3), QString("-,300"));
        QCOMPARE(parseFloat("07,5"), 7.5);
        QCOMPARE(parseFloat("-,300"), -0.3);
        QCOMPARE(parseFloat("1,5e2"), 150.0);
        // A text from a desktop with a point reads the same.
        QCOMPARE(parseFloat("07.5"), 7.5);
        QCOMPARE(parseFloat("-.300"), -0.3);
        QVERIFY(!tryParseFloat("1.000,5"));
    }

    // A locale whose separator is neither a point nor a comma reads back what it writes.
    void separatorOfItsOwn()
    {
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
        QCOMPARE(formatFloat("00.0", 7.5), QStringLiteral("07\u066B5"));
        QCOMPARE(parseFloat(QStringLiteral("07\u066B5")), 7.5);
        QCOMPARE(parseFloat("07,5"), 7.5);
        QVERIFY(!tryParseFloat(QStringLiteral("0\u066B7,5")));
    }
};

QTEST_APPLESS_MAIN(TestLocaleNumbers)
#include "test_locale_numbers.moc"
