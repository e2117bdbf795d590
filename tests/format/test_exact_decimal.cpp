// The numbers' own conversions, which give the same bytes under every C++ library: a double's
// exact decimal digits, the nearest double of a decimal text, the shortest text's cases beyond its
// digits and the fixed patterns' rounding. Built with Qt's tests and, without Qt, for WebAssembly.
// Every expected text is the exact value worked out from its binary one (m · 2^e), every expected
// double the IEEE value nearest the text.
#include "format/exact_decimal.h"
#include "format/fixed_number.h"
#include "format/shortest_number.h"

#include "support/check.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

using namespace quelm::format;

namespace {

// (2^53 - 1) · 2^971
const std::string largest =
    "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955"
    "86327668781715404589535143824642343213268894641827684675467035375169860499105765512820"
    "76245490090389328944075868508455133942304583236903222948165808559332123348274797826204"
    "144723168738177180919299881250404026184124858368";
// (2^54 - 1) · 2^970, halfway between the largest double and 2^1024
const std::string beyondLargest =
    "1797693134862315807937289714053034150799341327100378269361737789804449682927647509"
    "4664901797758720709633028641669288791094655554785194040263065748867150582068190890"
    "2000708383676273854845817711531764475730270069855571366959622842914819860834936475"
    "292719074168444365510704342711559699508093042880177904174497792";
// 2^-1075 · 10^1075 = 5^1075: 2^-1075, halfway between zero and the smallest double, is this · 10^-1075.
const std::string halfSmallest = "247032822920623272088284396434110686182529901307162382212792841250337753635"
                                 "104375932649918180817996189898282"
                                 "347722858865463328355177969898199387398005390939063150356595155702263922908"
                                 "583924491051844359318028499365361"
                                 "525003193704576782492193656236698636584807570015857692699037063119282795585"
                                 "513329278343384093519780155312465"
                                 "972635795746227664652728272200563740064854999770965994704540208281662262378"
                                 "573934507363390079677619305775067"
                                 "401763246736009689513405355374585166611342237666786041621596804619144672918"
                                 "403005300575308490487653917113865"
                                 "916462395249126236538818796362393732804238910186723484976682350898633885879"
                                 "256283027559956575244555072551893"
                                 "136908362547791869486679949683240497058210285131854513962138377228261454376"
                                 "93412532098591327667236328125";

std::string fixed(double value, int decimals)
{
    char text[maxFixedBytes];
    return std::string(text, writeFixed(text, value, decimals));
}

std::string shortest(double value)
{
    char text[shortestRoom];
    return std::string(text, writeShortest(text, value));
}

void writesExactDigits()
{
    struct Case {
        double value;
        int decimals;
        std::string expected;
    };
    const Case cases[] = {
        // 0.1 is 0.1000000000000000055511151231257827021181583..., 0.1 + 0.2 is
        // 0.3000000000000000444089209850062616169452667...: up at the 41st decimal.
        {0.1, 40, "0.1000000000000000055511151231257827021182"},
        {0.1 + 0.2, 40, "0.3000000000000000444089209850062616169453"},
        // 2^-41 = 0.00000000000045474735088646411895751953125 ends in a 5 at the 41st decimal: an
        // exact half, to even; 3 · 2^-41 = 0.00000000000136424205265939235687255859375 goes up.
        {0x1p-41, 40, "0.0000000000004547473508864641189575195312"},
        {0x1.8p-40, 40, "0.0000000000013642420526593923568725585938"},
        {-0x1p-41, 40, "-0.0000000000004547473508864641189575195312"},
        {1 + 0x1p-41, 40, "1.0000000000004547473508864641189575195312"},
        {1 + 0x1.8p-40, 40, "1.0000000000013642420526593923568725585938"},
        // Halves to even with no decimals.
        {0.5, 0, "0"},
        {1.5, 0, "2"},
        {2.5, 0, "2"},
        {-3.5, 1, "-3.5"},
        // 2^-133 = 9.18...e-41 rounds up to the 40th decimal, 2^-134 = 4.59...e-41 down.
        {0x1p-133, 40, "0.0000000000000000000000000000000000000001"},
        {0x1p-134, 40, "0.0000000000000000000000000000000000000000"},
        {DBL_MIN, 40, "0.0000000000000000000000000000000000000000"},
        {-0x1p-1074, 3, "-0.000"},
        {-0.0, 3, "-0.000"},
        {0.0, 0, "0"},
        // Integers: 2^53, the largest below 2^64, 2^64, the largest double.
        {0x1p53, 0, "9007199254740992"},
        {0x1.fffffffffffffp63, 2, "18446744073709549568.00"},
        {0x1p64, 0, "18446744073709551616"},
        {DBL_MAX, 0, largest},
        {-DBL_MAX, 1, "-" + largest + ".0"},
    };
    for (const Case &c : cases) CHECK_EQUAL(fixed(c.value, c.decimals), c.expected, check::shown(c.value));
}

void writesShortestBeyondDigits()
{
    struct Case {
        double value;
        const char *expected;
    };
    const Case cases[] = {
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "-nan"},
        // 2^53's 16 digits are its own; 2^60 needs 16 digits and 3 zeros, 2^64 17 and 3 and 2^70
        // 17 and 5 (fixed on the tie with "1.1805916207174113e+21"): fixed, so its exact digits.
        {0x1p53, "9007199254740992"},
        {0x1p60, "1152921504606846976"},
        {0x1p64, "18446744073709551616"},
        {-0x1p64, "-18446744073709551616"},
        {0x1p70, "1180591620717411303424"},
        // 2^76 = 75557863725914323419136 takes 16 digits and 7 zeros: scientific is shorter.
        {0x1p76, "7.555786372591432e+22"},
    };
    for (const Case &c : cases) CHECK_EQUAL(shortest(c.value), c.expected, c.expected);
}

void roundsFixedPatterns()
{
    struct Case {
        const char *pattern;
        double value;
        std::string expected;
    };
    const Case cases[] = {
        // 1/16 = 0.0625 is a half at the third decimal: away from zero; its neighbours are not.
        {"00.000", 0x1p-4, "00.063"},
        {"00.000", -0x1p-4, "-00.063"},
        {"00.000", 0x1.fffffffffffffp-5, "00.062"},
        {"00.000", 0x1.0000000000001p-4, "00.063"},
        // 0.0005 is 0.000500000000000000010408..., the double below it 0.000499999999999999901988...
        {"##.000", 0x1.0624dd2f1a9fcp-11, ".001"},
        {"##.000", 0x1.0624dd2f1a9fbp-11, ".000"},
        {"##.000", -0x1.0624dd2f1a9fbp-11, ".000"},
        // 2.675 is 2.674999999999999822364..., the double above it 2.675000000000000266453...
        {"0.00", 2.675, "2.67"},
        {"0.00", 0x1.5666666666667p+1, "2.68"},
        {"0.00", 0.1 + 0.2, "0.30"},
        {"00.0", -0.0, "00.0"},
        {"0.00", -0x1p-1074, "0.00"},
        {"00.000", 0x1p53, "9007199254740992.000"},
        {"00.0", DBL_MAX, largest + ".0"},
    };
    for (const Case &c : cases)
        CHECK_EQUAL(formatFixed(c.pattern, c.value, "."), c.expected,
                    std::string(c.pattern) + " " + check::shown(c.value));
}

void readsNearestDouble()
{
    const std::string zeros(1000, '0');
    // 1 + 2^-53 = 1.00000000000000011102230246251565404236316680908203125, halfway between 1 and
    // the next double: to even (1), and the next double for anything above, at any digit.
    const std::string halfAboveOne = "1.00000000000000011102230246251565404236316680908203125";
    const std::string mega(1'000'000, '0');
    struct Case {
        std::string text;
        double expected;
    };
    const Case cases[] = {
        {"0.1", 0x1.999999999999ap-4},
        {"0.3", 0x1.3333333333333p-2},
        {"0.30000000000000004", 0x1.3333333333334p-2},
        {"-0", -0.0},
        {"-0.000e-5", -0.0},
        {"0e99999999999999999999", 0.0},
        {"000000000000000000000000000123.5", 123.5},
        {"1e+2", 100.0},
        // 2^53 + 1 and 2^53 + 3 are halves between doubles: to even.
        {"9007199254740993", 0x1p53},
        {"9007199254740995", 0x1.0000000000002p53},
        {"9007199254740993.0000000000000000000000001", 0x1.0000000000001p53},
        {"9007199254740994.9999999999999999999", 0x1.0000000000001p53},
        // 10^23 lies exactly halfway between 99999999999999991611392 (even) and
        // 100000000000000008388608.
        {"1e23", 0x1.52d02c7e14af6p76},
        {"100000000000000008388608", 0x1.52d02c7e14af7p76},
        {halfAboveOne, 1.0},
        {"1.000000000000000111022302462515654042363166809082031249", 1.0},
        {"1.000000000000000111022302462515654042363166809082031251", 0x1.0000000000001p0},
        // The half's 55 digits, zeros to the 799th, then a 1 at the 800th or the 801st digit.
        {halfAboveOne + zeros.substr(0, 744) + "1", 0x1.0000000000001p0},
        {halfAboveOne + zeros.substr(0, 745) + "1", 0x1.0000000000001p0},
        {halfAboveOne + zeros + zeros + "1", 0x1.0000000000001p0},
        {halfAboveOne + zeros + zeros, 1.0},
        // A million zeros before the digits or after them, balanced by the exponent.
        {"1" + mega + "e-1000000", 1.0},
        {"0." + mega + "1e1000001", 1.0},
        {"1.7976931348623157e308", DBL_MAX},
        {largest, DBL_MAX},
        {beyondLargest.substr(0, beyondLargest.size() - 1) + "1", DBL_MAX},
        {"2.2250738585072014e-308", DBL_MIN},
        {"2.2250738585072011e-308", 0x0.fffffffffffffp-1022},
        {"4.9406564584124654e-324", 0x1p-1074},
        {"5e-324", 0x1p-1074},
        {"-5e-324", -0x1p-1074},
        {"2.4703282292062328e-324", 0x1p-1074},
        {halfSmallest.substr(0, 1) + "." + halfSmallest.substr(1) + "1e-324", 0x1p-1074},
    };
    for (const Case &c : cases) {
        double value = 7.25;
        const std::from_chars_result r = readDecimal(c.text.data(), c.text.data() + c.text.size(), value);
        CHECK_EQUAL(r.ec, std::errc(), c.text);
        CHECK(r.ptr == c.text.data() + c.text.size(), c.text);
        CHECK_EQUAL(value, c.expected, c.text);
    }
}

void readsOutOfRange()
{
    // Beyond the largest double's half step, or nearer zero than half the smallest (an exact
    // half goes to zero, the even side): the value is left as it was.
    const std::string texts[] = {
        "1e309",
        "-1e400",
        beyondLargest,
        "-" + beyondLargest + ".0",
        "1e99999999999999999999",
        "2.4703282292062327e-324",
        "1e-400",
        "-1e-400",
        halfSmallest + "e-1075",
        "0." + std::string(1000, '0') + "1",
        "1e-99999999999999999999",
    };
    for (const std::string &text : texts) {
        double value = 7.25;
        const std::from_chars_result r = readDecimal(text.data(), text.data() + text.size(), value);
        CHECK_EQUAL(r.ec, std::errc::result_out_of_range, text);
        CHECK(r.ptr == text.data() + text.size(), text);
        CHECK_EQUAL(value, 7.25, text);
    }
}

void readsAsMuchAsIsANumber()
{
    struct Case {
        std::string text;
        std::errc error;
        std::size_t length;
        double expected;
    };
    const Case cases[] = {
        {"1.5e", std::errc(), 3, 1.5},
        {"1.5e-", std::errc(), 3, 1.5},
        {"1.2.3", std::errc(), 3, 1.2},
        {"-.5x", std::errc(), 3, -0.5},
        {"5.", std::errc(), 2, 5.0},
        {"", std::errc::invalid_argument, 0, 7.25},
        {".", std::errc::invalid_argument, 0, 7.25},
        {"-", std::errc::invalid_argument, 0, 7.25},
        {"e5", std::errc::invalid_argument, 0, 7.25},
        {"+1", std::errc::invalid_argument, 0, 7.25},
        {"inf", std::errc::invalid_argument, 0, 7.25},
        {"nan", std::errc::invalid_argument, 0, 7.25},
    };
    for (const Case &c : cases) {
        double value = 7.25;
        const std::from_chars_result r = readDecimal(c.text.data(), c.text.data() + c.text.size(), value);
        CHECK_EQUAL(r.ec, c.error, c.text);
        CHECK_EQUAL(static_cast<std::size_t>(r.ptr - c.text.data()), c.length, c.text);
        CHECK_EQUAL(value, c.expected, c.text);
    }
}

} // namespace

int main()
{
    writesExactDigits();
    writesShortestBeyondDigits();
    roundsFixedPatterns();
    readsNearestDouble();
    readsOutOfRange();
    readsAsMuchAsIsANumber();
    return check::failed();
}
