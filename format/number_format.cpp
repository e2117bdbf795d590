#include "format/number_format.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace quelm::format {

QChar decimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar('.') : point.front();
}

namespace {

struct Pattern {
    int minIntegerDigits = 0;
    int decimals = 0;
};

Pattern parsePattern(const char *pattern)
{
    Pattern p;
    const char *point = std::strchr(pattern, '.');
    for (const char *c = pattern; *c && c != point; ++c)
        if (*c == '0') ++p.minIntegerDigits;
    if (point)
        for (const char *c = point + 1; *c; ++c)
            if (*c == '0' || *c == '#') ++p.decimals;
    return p;
}

// Adds one unit in the last place of a string of decimal digits.
void incrementDigits(std::string &digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it == '9') {
            *it = '0';
        } else {
            ++*it;
            return;
        }
    }
    digits.insert(digits.begin(), '1');
}

} // namespace

QString formatFloat(const char *pattern, double value)
{
    const Pattern p = parsePattern(pattern);
    if (!std::isfinite(value)) return std::isnan(value) ? QStringLiteral("NAN") : value > 0 ? "INF" : "-INF";

    // The binary value correctly rounded to 40 decimals: no double that can round to anything but
    // zero with three decimals lies that close to a half without being one, so rounding this
    // decimal string decides exact halves the way the program wants (away from zero, not to even)
    // and every other value as its exact binary value would. std::to_chars writes a '.' whatever
    // the C library's locale, which QApplication sets from the environment; the user's separator
    // goes in below.
    const bool negative = std::signbit(value);
    char buffer[400]; // the largest double has 309 integer digits
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, 40);
    const std::string text(buffer, written.ptr);
    const std::size_t point = text.find('.');
    std::string integer = text.substr(0, point);
    std::string fraction = text.substr(point + 1);
    const bool roundUp = fraction[static_cast<std::size_t>(p.decimals)] >= '5';
    std::string digits = integer + fraction.substr(0, static_cast<std::size_t>(p.decimals));
    if (roundUp) incrementDigits(digits);
    const std::size_t integerLength = digits.size() - static_cast<std::size_t>(p.decimals);
    integer = digits.substr(0, integerLength);
    fraction = digits.substr(integerLength);

    std::size_t firstNonZero = integer.find_first_not_of('0');
    integer = firstNonZero == std::string::npos ? std::string() : integer.substr(firstNonZero);
    while (static_cast<int>(integer.size()) < p.minIntegerDigits) integer.insert(integer.begin(), '0');

    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    QString out;
    if (negative && !zero) out += '-';
    out += QString::fromLatin1(integer.c_str());
    if (p.decimals > 0) {
        out += decimalSeparator();
        out += QString::fromLatin1(fraction.c_str());
    }
    return out;
}

namespace {

// "000" to "999": the three digits of each number in the low bytes of its word, in text order.
constexpr std::array<std::uint32_t, 1000> threeDigits = [] {
    std::array<std::uint32_t, 1000> table{};
    for (std::uint32_t n = 0; n < 1000; ++n)
        table[n] = ('0' + n / 100) | ('0' + n / 10 % 10) << 8 | ('0' + n % 10) << 16;
    return table;
}();

} // namespace

char *writeExportNumber(char *out, double value, std::string_view separator)
{
    const double magnitude = std::fabs(value);
    // Beyond this the thousandths no longer fit below; such angles take the long way.
    if (!(magnitude < 1e12) || separator.size() > maxSeparatorBytes) return nullptr;
    // The value is m · 2^-shift with an integer m of at most 53 bits, so m · 1000 (63 bits at most)
    // is its exact binary value in thousandths, shifted: the bits shifted out are its exact
    // fraction, and an exact half goes away from zero, as the program rounds, everything else to
    // the nearest: one more than the value in halves of a thousandth, halved. Below 10^12 the
    // shift is at least 13. Neighbouring numbers round either way and have either sign, so
    // neither is decided by a branch, which would guess wrong half the time.
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const auto exponent = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t m = exponent == 0 ? fraction : fraction | std::uint64_t{1} << 52;
    const int shift = exponent == 0 ? 1074 : 1075 - exponent;
    std::uint64_t thousandths = 0;
    if (shift < 64) thousandths = ((m * 1000 >> (shift - 1)) + 1) >> 1;
    *out = '-';
    out += (std::bit_cast<std::uint64_t>(value) >> 63) & static_cast<std::uint64_t>(thousandths != 0);
    const std::uint64_t integer = thousandths / 1000;
    const auto decimals = static_cast<std::uint32_t>(thousandths - integer * 1000);
    if (integer < 1000 && separator.size() == 1) {
        // "##" (no zero before the point), the separator and the decimals in one word.
        const auto n = static_cast<std::uint32_t>(integer);
        const int length = (n > 0 ? 1 : 0) + (n >= 10 ? 1 : 0) + (n >= 100 ? 1 : 0);
        const std::uint64_t word = threeDigits[n] >> (8 * (3 - length)) |
                                   std::uint64_t{static_cast<unsigned char>(separator[0])} << (8 * length) |
                                   std::uint64_t{threeDigits[decimals]} << (8 * (length + 1));
        std::memcpy(out, &word, 8);
        return out + length + 4;
    }
    // At most 13 digits (10^12 itself, rounded up to).
    if (integer != 0) out = std::to_chars(out, out + 13, integer).ptr;
    out = std::copy(separator.begin(), separator.end(), out);
    std::memcpy(out, &threeDigits[decimals], 3);
    return out + 3;
}

void appendExportNumber(std::string &out, double value, std::string_view separator)
{
    char text[maxExportNumberBytes];
    if (const char *end = writeExportNumber(text, value, separator)) {
        out.append(text, static_cast<std::size_t>(end - text));
        return;
    }
    std::string slow = formatFloat("##.000", value).replace(decimalSeparator(), QChar('.')).toStdString();
    const std::size_t point = slow.rfind('.');
    if (point != std::string::npos) slow.replace(point, 1, separator);
    out += slow;
}

} // namespace quelm::format
