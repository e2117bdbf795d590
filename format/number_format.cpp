#include "format/number_format.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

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

void appendExportNumber(std::string &out, double value, std::string_view separator)
{
    const double magnitude = std::fabs(value);
    // Beyond this the thousandths are no longer exact in a double; such angles take the long way.
    if (!(magnitude < 1e12)) {
        out += formatFloat("##.000", value).replace(decimalSeparator(), QChar('.')).toStdString();
        const std::size_t point = out.rfind('.');
        if (point != std::string::npos) out.replace(point, 1, separator);
        return;
    }
    // std::to_chars rounds the exact binary value correctly, an exact half to even. A half at the
    // fourth decimal is exactly a sixteenth of an odd count (m / 16 = 625 m / 10000): the program
    // takes those away from zero.
    char digits[32];
    char *end;
    const double sixteenths = magnitude * 16;
    if (sixteenths == std::floor(sixteenths) && std::fmod(sixteenths, 2) == 1) {
        const auto thousandths = static_cast<long long>(std::floor(magnitude * 1000)) + 1;
        end = std::to_chars(digits, digits + sizeof digits, thousandths).ptr;
        // At least four digits, so that the three decimals and the point have their places.
        const std::ptrdiff_t length = end - digits;
        if (length < 4) {
            std::memmove(digits + (4 - length), digits, static_cast<std::size_t>(length));
            std::memset(digits, '0', static_cast<std::size_t>(4 - length));
            end = digits + 4;
        }
        std::memmove(end - 2, end - 3, 3);
        end[-3] = '.';
        ++end;
    } else {
        end = std::to_chars(digits, digits + sizeof digits, magnitude, std::chars_format::fixed, 3).ptr;
    }
    const char *integer = digits;
    // "##": no zero before the point.
    if (*integer == '0') ++integer;
    const bool zero = end - integer == 4 && std::memcmp(integer, ".000", 4) == 0;
    if (std::signbit(value) && !zero) out += '-';
    out.append(integer, static_cast<std::size_t>(end - 4 - integer));
    out += separator;
    out.append(end - 3, 3);
}
