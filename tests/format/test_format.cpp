/*
 * Tests how the program writes numbers by pattern, reads numbers from user text, shortens texts
 * for messages and decodes UTF-8. Qt Test pairs a function ending in _data with the one of the
 * same name, which then runs once for each row and fetches its columns by name. Number parsing and
 * text shortening are tried on UTF-16 and on UTF-8 input, and both must give the same result. The
 * two loops over generated input start from fixed seeds, so a failure comes back on the next run.
 * The C library's locale is the state the tests share, and the fixture slots set it around them.
 */
#include "desktop/qt_text.h"
#include "format/conversion_error.h"
#include "format/fixed_number.h"
#include "format/number_format.h"
#include "format/number_parse.h"
#include "format/shown_text.h"
#include "format/utf8.h"

#include "support/c_locales.h"

#include <QLocale>
#include <QtTest>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace quelm::format;

namespace {

// Gives a view, not a copy, so the QString must outlive its use. A temporary is fine as an
// argument within one full expression, as in units(QString(5000, 'x')), but its view must not be
// kept in a variable.
std::u16string_view units(const QString &text)
{
    return quelm::desktop::utf16(text);
}

// Copies by length, so bytes that are no valid UTF-8 reach the code under test unchanged.
std::string utf8(const QByteArray &bytes)
{
    return bytes.toStdString();
}

} // namespace

// Every test runs under the C library's locale C and again under real comma locales, as
// QApplication sets it from the environment of a German or French desktop; the separator is the
// one given alone.
class TestFormat : public QObject {
    Q_OBJECT
    CLocales locales;

  private slots:
    // Qt Test finds these four slots by name. Rows made in initTestCase_data are global data: the
    // whole set of tests runs again for each of them, which is how one test function meets several
    // locales.
    void initTestCase_data() { CLocales::initTestCase_data(); }
    void initTestCase() { locales.initTestCase(); }
    // Runs before every test function and every data row, so a locale changed by one test does not
    // reach the next.
    void init() { CLocales::init(); }
    void cleanupTestCase() { CLocales::cleanupTestCase(); }

    void patterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // The zeros of a pattern are the least number of digits, and the sign is not counted among
        // them: -3.5 under 00.0 has two digits before the point and a minus in front.
        QTest::newRow("posture negative half") << "00.0" << -3.5 << "-03.5";
        QTest::newRow("posture") << "00.0" << 12.5 << "12.5";
        QTest::newRow("posture zero") << "00.0" << 0.0 << "00.0";
        QTest::newRow("posture -40") << "00.0" << -40.0 << "-40.0";
        // 11.25 is exact in binary, so this is a true half: away from zero gives 11.3, to even
        // would give 11.2. The 11.75 below comes to 11.8 under either rule.
        QTest::newRow("quarter up") << "00.0" << 11.25 << "11.3";
        QTest::newRow("three quarters up") << "00.0" << 11.75 << "11.8";
        // The half goes away from zero on the negative side too: -0.3, where rounding towards plus
        // infinity would give -0.2.
        QTest::newRow("negative quarter away from zero") << "00.0" << -0.25 << "-00.3";
        QTest::newRow("negative three quarters") << "00.0" << -0.75 << "-00.8";
        QTest::newRow("donders amount") << "0.00" << 0.37 << "0.37";
        QTest::newRow("donders one") << "0.00" << 1.0 << "1.00";
        // Digits beyond the pattern's own places are written in full and without grouping.
        QTest::newRow("written back big") << "0.00" << 3500000.0 << "3500000.00";
        QTest::newRow("scale") << "#0.00" << 5.0 << "5.00";
        // 301 / 60 is 5.01666..., so the second decimal rounds up to 5.02.
        QTest::newRow("scale 301") << "#0.00" << 301 / 60.0 << "5.02";
        QTest::newRow("scale 600") << "#0.00" << 10.0 << "10.00";
        QTest::newRow("half extent") << "00.000" << 2.4387 << "02.439";
        // A '#' place stays empty where the number has no digit for it, so a value below one
        // starts with the separator itself.
        QTest::newRow("export below one") << "##.000" << 0.5 << ".500";
        QTest::newRow("export negative below one") << "##.000" << -0.25 << "-.250";
        QTest::newRow("export rounds") << "##.000" << 12.3456 << "12.346";
        QTest::newRow("export ninety") << "##.000" << 90.0 << "90.000";
        QTest::newRow("export zero") << "##.000" << 0.0 << ".000";
        QTest::newRow("export hundreds") << "##.000" << 123.0 << "123.000";
        // The sign is decided after rounding: -0.0004 comes to zero thousandths and must not be
        // written as -.000.
        QTest::newRow("negative that rounds to zero") << "##.000" << -0.0004 << ".000";
        // Sixteenths have four decimals ending in 5: exact halves, which go away from zero where
        // rounding to even would go down.
        QTest::newRow("export half of a sixteenth") << "##.000" << 0.0625 << ".063";
        QTest::newRow("export negative half") << "##.000" << -0.0625 << "-.063";
        QTest::newRow("export five sixteenths") << "##.000" << 0.3125 << ".313";
        QTest::newRow("export 41 sixteenths") << "##.000" << 2.5625 << "2.563";
        QTest::newRow("export -13 sixteenths") << "##.000" << -0.8125 << "-.813";
        QTest::newRow("export 90 over 16") << "##.000" << 90.0 / 16 << "5.625";
        // This double and the next row's lie within 2e-17 of the half 0.0625, on either side. The
        // rounding has to tell them apart, so it cannot start from a decimal text cut to fewer
        // digits.
        QTest::newRow("export just below a half") << "##.000" << 0.06249999999999999 << ".062";
        QTest::newRow("export just above a half") << "##.000" << 0.06250000000000001 << ".063";
        // 9.99951 is 9999.51 thousandths, which round to 10000: the carry runs through all the
        // decimals and adds a digit before the point.
        QTest::newRow("export carries") << "##.000" << 9.99951 << "10.000";
        QTest::newRow("export thousands") << "##.000" << -1234.5 << "-1234.500";
        // The export's own way writes up to three digits before the point in one word.
        QTest::newRow("export carries into the thousands") << "##.000" << 999.99951 << "1000.000";
        QTest::newRow("export largest below a thousand") << "##.000" << 999.999 << "999.999";
        QTest::newRow("export half at hundreds") << "##.000" << 123.0625 << "123.063";
        QTest::newRow("export negative half at tens") << "##.000" << -10.5625 << "-10.563";
        QTest::newRow("export ten") << "##.000" << 10.0 << "10.000";
        QTest::newRow("export a hundred") << "##.000" << -100.0 << "-100.000";
        // Negative zero compares equal to zero but has its sign bit set; the sign must not be
        // written here either.
        QTest::newRow("export negative zero") << "##.000" << -0.0 << ".000";
        QTest::newRow("carry into new digit") << "0.00" << 9.999 << "10.00";
    }
    void patterns()
    {
        QFETCH(QString, pattern);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(formatFixed(pattern.toLatin1().constData(), value, ".")), expected);
        // appendExportNumber has no pattern argument and stands for this one pattern, so the other
        // rows end here.
        if (pattern != QLatin1String("##.000")) return;
        // The export's own way to the same text, with a separator of the caller's.
        std::string fast = "x";
        // The string already holds an x, which shows that the function appends and leaves what is
        // there. The separator is U+00B7, two bytes in UTF-8, so code that takes a separator for
        // one char fails here.
        appendExportNumber(fast, value, "\xc2\xb7");
        QCOMPARE(QString::fromStdString(fast),
                 QLatin1Char('x') + QString(expected).replace('.', QChar(0xb7)));
    }

    // The export's own way agrees with the pattern on every sixteenth, every thousandth and its
    // neighbours, and on angles spread over the export's range.
    void exportNumberAgreesWithPattern()
    {
        std::vector<double> values;
        for (int k = -4000; k <= 4000; ++k) {
            // These run from -250 to 250. An odd k gives four decimals ending in 5, such as 3 / 16
            // = 0.1875, an exact half at the third decimal.
            values.push_back(k / 16.0);
            // The point midway between two thousandths, as near as a double comes to it: k = 1
            // gives about 0.0015, where the last bit decides between .001 and .002. That is why
            // neighbouring doubles are added with it.
            const double t = k / 1000.0 + 0.0005;
            values.insert(values.end(), {t, std::nextafter(t, 0.0), std::nextafter(t, 1e9)});
        }
        // The ends of the export's own way: the smallest numbers, a thousandth's half, the largest.
        values.insert(values.end(),
                      {5e-324, 1e-300, 0.0005, std::nextafter(0.0005, 1.0), 0.00049999999999999995,
                       999999999999.9995, std::nextafter(1e12, 0.0), -0.0, 4503599627370.4965});
        // A linear congruential generator: the unsigned product wraps modulo 2^64, which is well
        // defined, and the fixed start gives the same values on every platform.
        std::uint64_t x = 12345;
        for (int n = 0; n < 20000; ++n) {
            x = x * 6364136223846793005ull + 1442695040888963407ull;
            // The shift leaves 53 bits, as many as a double holds exactly. Divided by 2^53 they
            // lie from 0 up to but not including 1, and the rest spreads them from -200 to 200.
            values.push_back((static_cast<double>(x >> 11) / 9007199254740992.0 - 0.5) * 400);
        }
        for (const double v : values) {
            // Must be a new string each time round, because the function appends.
            std::string fast;
            appendExportNumber(fast, v, ".");
            QCOMPARE(fast, formatFixed("##.000", v, "."));
        }
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "12" << true << 12.0;
        QTest::newRow("blanks around") << "  -3.5 " << true << -3.5;
        QTest::newRow("plus sign") << "+2" << true << 2.0;
        QTest::newRow("leading point") << ".5" << true << 0.5;
        QTest::newRow("trailing point") << "5." << true << 5.0;
        QTest::newRow("exponent") << "1.5e2" << true << 150.0;
        QTest::newRow("negative exponent") << "25E-1" << true << 2.5;
        // From here on the rows marked false carry 0.0 only to fill the column: numbers() does not
        // compare it.
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blank") << "  " << false << 0.0;
        QTest::newRow("lone sign") << "-" << false << 0.0;
        QTest::newRow("lone point") << "." << false << 0.0;
        QTest::newRow("trailing garbage") << "12abc" << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
        QTest::newRow("inner blank") << "1 2" << false << 0.0;
        // strtod would accept inf, nan and 0x10. Here they are no numbers, so a parser built on it
        // must rule them out itself.
        QTest::newRow("inf") << "inf" << false << 0.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
        QTest::newRow("hex") << "0x10" << false << 0.0;
        // No text of the program groups its digits: a comma is a decimal separator, whatever the
        // locale, and only one separator of either kind is read.
        QTest::newRow("comma") << "1,000" << true << 1.0;
        QTest::newRow("comma and exponent") << " -2,5E1" << true << -25.0;
        QTest::newRow("leading comma") << ",5" << true << 0.5;
        QTest::newRow("trailing comma") << "5," << true << 5.0;
        QTest::newRow("lone comma") << "," << false << 0.0;
        // A second separator makes the text invalid instead of being skipped as grouping, so
        // 1,000,000 is not read as a million, nor as 1.
        QTest::newRow("two commas") << "1,000,000" << false << 0.0;
        QTest::newRow("group and decimal") << "1,000.5" << false << 0.0;
        QTest::newRow("decimal and group") << "1.000,5" << false << 0.0;
        QTest::newRow("bare exponent") << "1e" << false << 0.0;
        // The two ends of the range differ: a number too large gives no value, while one too
        // small, as in the next row, is valid and reads as zero.
        QTest::newRow("beyond double") << "1e400" << false << 0.0;
        QTest::newRow("below the smallest double") << "1e-400" << true << 0.0;
        // Beyond the largest double's half step a text is not a number; nearer zero than half
        // the smallest double it is a zero of its sign; the smallest double is itself.
        QTest::newRow("below the largest's half step")
            << "1.7976931348623158e308" << true << 0x1.fffffffffffffp1023;
        QTest::newRow("above the largest's half step") << "-1.7976931348623159e308" << false << 0.0;
        // The expected value is negative zero, which QCOMPARE cannot tell from zero; numbers()
        // compares the sign bits for this row.
        QTest::newRow("negative below the smallest") << "-1e-400" << true << -0.0;
        QTest::newRow("below half the smallest") << "2.4703282292062327e-324" << true << 0.0;
        QTest::newRow("the smallest") << "5e-324" << true << 0x1p-1074;
        QTest::newRow("negative smallest") << "-5e-324" << true << -0x1p-1074;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, value);
        const auto parsed = tryParseFloat(units(text), u".");
        // QCOMPARE returns from the function on a mismatch, so past this line valid also says that
        // parsed holds a value and may be dereferenced.
        QCOMPARE(parsed.has_value(), valid);
        if (valid) QCOMPARE(*parsed, value);
        // 0.0 and -0.0 compare equal, so the sign needs a check of its own.
        if (valid) QCOMPARE(std::signbit(*parsed), std::signbit(value));
        // The same text in UTF-8 reads the same.
        const auto fromUtf8 = tryParseFloat(text.toStdString(), ".");
        QCOMPARE(fromUtf8.has_value(), valid);
        if (valid) QCOMPARE(*fromUtf8, value);
    }

    void integers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "11" << true << 11;
        QTest::newRow("negative") << " -18 " << true << -18;
        QTest::newRow("largest") << "2147483647" << true << 2147483647;
        // Written as a subtraction because 2147483648 does not fit an int: -2147483648 would be
        // the minus of a wider literal.
        QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
        QTest::newRow("too large") << "2147483648" << false << 0;
        // Too large for 64 bits as well, so a parser that adds up digits in a wider integer and
        // checks the range at the end would not do.
        QTest::newRow("huge") << "99999999999999999999999" << false << 0;
        QTest::newRow("decimal") << "12.5" << false << 0;
        QTest::newRow("decimal comma") << "12,5" << false << 0;
        // An exponent is refused even where the result would be whole, as 1e3 is; tryParseFloat
        // accepts that form.
        QTest::newRow("exponent") << "1e3" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
    }
    void integers()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        const auto parsed = tryParseInt(units(text), u".");
        QCOMPARE(parsed.has_value(), valid);
        if (valid) QCOMPARE(*parsed, value);
        const auto fromUtf8 = tryParseInt(text.toStdString(), ".");
        QCOMPARE(fromUtf8.has_value(), valid);
        if (valid) QCOMPARE(*fromUtf8, value);
    }

    // UTF-8 is read as QString reads it: a separator of more than one byte, no byte-order mark at
    // the start, a byte that is no UTF-8 no digit; and a number of any length.
    void numbersInUtf8()
    {
        // The separator is U+066B, two bytes in UTF-8. The literal is split before the 5 because a
        // hex escape takes every hex digit that follows, and \xAB5 would be one escape.
        QCOMPARE(tryParseFloat(std::string_view("07\xD9\xAB"
                                                "5"),
                               "\xD9\xAB"),
                 std::optional(7.5));
        // A comma is read as the decimal separator even when the caller names another one.
        QCOMPARE(tryParseFloat(std::string_view("07,5"), "\xD9\xAB"), std::optional(7.5));
        QCOMPARE(tryParseInt(std::string_view("\xEF\xBB\xBF"
                                              "12"),
                             "."),
                 std::optional(12));
        // The bad byte must spoil the number: dropping it would turn the text into 12.
        QVERIFY(!tryParseInt(std::string_view("1\xFF"
                                              "2"),
                             "."));
        // A hundred thousand leading zeros rule out a buffer of fixed size and a limit on the
        // count of digits. The views below point into temporaries that live until the call is
        // over.
        const std::string zeros(100000, '0');
        QCOMPARE(tryParseFloat(std::string_view(zeros + "7,25"), "."), std::optional(7.25));
        QCOMPARE(tryParseInt(std::string_view(zeros + "7"), "."), std::optional(7));
    }

    void errorNamesTheText()
    {
        try {
            // parseFloat throws where tryParseFloat gives no value, and the text it was given
            // stands in the message.
            parseFloat("abc", ".");
            QFAIL("no error");
        } catch (const ConversionError &e) {
            QCOMPARE(e.message(), "'abc' is not a valid number");
        }
        QVERIFY_THROWS_EXCEPTION(ConversionError, parseInt("12.5", "."));
        QVERIFY_THROWS_EXCEPTION(ConversionError, parseInt(u"12.5", u"."));
    }

    // A message quotes the beginning of a long text, which no box could show whole.
    void errorQuotesTheBeginningOfALongText()
    {
        // A hundred characters are kept, then the ellipsis, and the closing quote comes after it.
        // Both overloads must build this same UTF-8 message, whichever encoding they were given.
        const std::string expected = "'" + std::string(100, 'x') + "…' is not a valid number";
        try {
            parseFloat(units(QString(5000, 'x')), u".");
            QFAIL("no error");
        } catch (const ConversionError &e) {
            QCOMPARE(e.message(), expected);
        }
        try {
            parseFloat(std::string(5000, 'x'), ".");
            QFAIL("no error");
        } catch (const ConversionError &e) {
            QCOMPARE(e.message(), expected);
        }
    }

    void shownTexts_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("shown");
        // A text of exactly the given length is whole and gets no ellipsis.
        QTest::newRow("short") << QByteArray("abc") << 3 << "abc";
        QTest::newRow("long") << QByteArray("abcd") << 3 << QStringLiteral("abc…");
        QTest::newRow("letters of two bytes")
            << QByteArray("\xC3\xA4\xC3\xB6\xC3\xBC") << 2 << QStringLiteral("äö…");
        // U+1F600 is two UTF-16 units: it is not cut in two.
        QTest::newRow("a character of two units") << QByteArray("ab\xF0\x9F\x98\x80"
                                                                "c")
                                                  << 3 << QStringLiteral("ab…");
        QTest::newRow("far longer") << QByteArray(100000, 'y') << 4 << QStringLiteral("yyyy…");
    }
    void shownTexts()
    {
        QFETCH(QByteArray, utf8);
        QFETCH(int, length);
        QFETCH(QString, shown);
        // The length counts UTF-16 units in both overloads, not bytes: the six bytes of three
        // umlauts cut at 2 keep two letters, which are four bytes.
        QCOMPARE(QString::fromStdString(shownText(utf8.toStdString(), std::size_t(length))), shown);
        QCOMPARE(QString::fromStdString(shownText(units(QString::fromUtf8(utf8)), std::size_t(length))),
                 shown);
    }

    // Bytes read as UTF-8: each byte that starts no valid sequence is one U+FFFD and the next byte
    // is read afresh; a byte-order mark at the start goes.
    void utf8Text_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QByteArray("abc") << true << "abc";
        QTest::newRow("two, three and four bytes")
            << QByteArray("\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80") << true << QStringLiteral("ä€\U0001F600");
        // A mark at the start is dropped without making the bytes invalid; the next row shows that
        // one further on stays in the text as U+FEFF.
        QTest::newRow("mark at the start") << QByteArray("\xEF\xBB\xBFk") << true << "k";
        QTest::newRow("mark later") << QByteArray("k\xEF\xBB\xBF") << true << QStringLiteral("k\uFEFF");
        QTest::newRow("stray continuation") << QByteArray("a\x80"
                                                          "b")
                                            << false << QStringLiteral("a\uFFFDb");
        // C0 AF would be a slash in two bytes where one is enough. Such a form is refused, and
        // each of its bytes is replaced by itself.
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << false << QStringLiteral("\uFFFD\uFFFD");
        // A sequence cut short gives one U+FFFD for each byte, not one for the whole sequence as
        // some decoders do.
        QTest::newRow("cut short at the end")
            << QByteArray("a\xE2\x82") << false << QStringLiteral("a\uFFFD\uFFFD");
        QTest::newRow("cut short before ASCII")
            << QByteArray("\xE2\x82z") << false << QStringLiteral("\uFFFD\uFFFDz");
        // These bytes would decode to U+D800, a surrogate, which UTF-8 may not hold.
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false
                                   << QStringLiteral("\uFFFD\uFFFD\uFFFD");
        // F4 90 80 80 would be 0x110000, the first number past the end of Unicode.
        QTest::newRow("beyond U+10FFFF")
            << QByteArray("\xF4\x90\x80\x80") << false << QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD");
        QTest::newRow("no lead byte") << QByteArray("\xFF\xFE") << false << QStringLiteral("\uFFFD\uFFFD");
    }
    void utf8Text()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QFETCH(QString, text);
        QCOMPARE(isValidUtf8(utf8(bytes)), valid);
        QCOMPARE(QString::fromStdString(readUtf8(utf8(bytes))), text);
    }

    // The program read these bytes through Qt before: the same text for any bytes.
    void utf8AsQtReadsIt()
    {
        std::uint64_t x = 99;
        for (int n = 0; n < 20000; ++n) {
            QByteArray bytes;
            // Lengths run from 0 to 8 bytes, enough for two sequences of four bytes and for those
            // cut short at the end.
            for (int i = 0; i < n % 9; ++i) {
                x = x * 6364136223846793005ull + 1442695040888963407ull;
                // Bytes at which decoders branch: continuation bytes, leads with special limits on
                // the byte after them, a lead that is never valid, and the three bytes of a
                // byte-order mark.
                const char pick[] = {'a',    '\x80', '\xBF', '\xC2', '\xE0', '\xED',
                                     '\xF0', '\xF4', '\xF5', '\xEF', '\xBB'};
                // The top four bits give 0 to 15. Below 11 they choose from the list, and the test
                // also keeps the index inside it; otherwise any byte at all is taken.
                bytes += (x >> 60) < 11 ? pick[x >> 60] : char(x >> 33);
            }
            QCOMPARE(readUtf8(utf8(bytes)), QString::fromUtf8(bytes).toStdString());
            QCOMPARE(isValidUtf8(utf8(bytes)), QByteArrayView(bytes).isValidUtf8());
            // Adds a surrogate from U+D800 to U+DFFF. What fromUtf8 returns has no half pair for
            // it to join, so it stands alone, and utf8Of must treat it as Qt does.
            const QString text = QString::fromUtf8(bytes) + QChar(0xD800 + int(x % 2048));
            QCOMPARE(utf8Of(units(text)), text.toStdString());
        }
    }
};

// No application object is made. On Unix one would set the C library's locale from the environment
// and interfere with the locale the fixture chooses.
QTEST_APPLESS_MAIN(TestFormat)
#include "test_format.moc"
