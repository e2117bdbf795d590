#include "format/fixed_number.h"

#include "format/exact_decimal.h"

#include <cmath>
#include <cstring>
#include <string>

namespace quelm::format {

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

std::string formatFixed(const char *pattern, double value, std::string_view separator)
{
    const Pattern p = parsePattern(pattern);
    if (!std::isfinite(value)) return std::isnan(value) ? "NAN" : value > 0 ? "INF" : "-INF";

    // The binary value correctly rounded to 40 decimals: no double that can round to anything but
    // zero with three decimals lies that close to a half without being one, so rounding this
    // decimal string decides exact halves the way the program wants (away from zero, not to even)
    // and every other value as its exact binary value would. writeFixed writes a '.' whatever
    // the C library's locale; the separator given goes in below.
    const bool negative = std::signbit(value);
    char buffer[maxFixedBytes];
    const std::string text(buffer, writeFixed(buffer, std::fabs(value), 40));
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
    std::string out;
    if (negative && !zero) out += '-';
    out += integer;
    if (p.decimals > 0) {
        out += separator;
        out += fraction;
    }
    return out;
}

} // namespace quelm::format
