#include "format/number_parse.h"

#include "format/conversion_error.h"
#include "format/number_format.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>

namespace quelm::format {

namespace {

bool isBlank(QChar c)
{
    return c == ' ' || c == '\t';
}
bool isDigit(QChar c)
{
    return c >= '0' && c <= '9';
}
// A text may come from a desktop of either kind (a settings file carried over, a value copied from
// elsewhere), and none of the program's texts groups its digits; so a point and a comma are both
// read as the decimal separator, and so is the locale's own, which the program writes.
bool isSeparator(QChar c, QChar localeSeparator)
{
    return c == '.' || c == ',' || c == localeSeparator;
}

// A number that passed the grammar, spelled for std::from_chars: no '+', a '.' for the separator.
// std::from_chars reads the same whatever the C library's locale, which QApplication sets from
// the environment.
struct Spelled {
    std::string text;
    // Where the first significant digit stands, as a power of ten (1 for "5", -2 for ".005e0",
    // plus the exponent), saturated; only its sign is used, to tell a value too large for a double
    // from one too small.
    long long order = 0;
};

// Checks the grammar and spells the number, or gives nothing.
std::optional<Spelled> spell(const QString &text, bool integerOnly, QChar localeSeparator)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;

    Spelled out;
    qsizetype i = begin;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') out.text += '-';
        ++i;
    }
    int digits = 0;
    bool point = false, significant = false;
    for (; i < end; ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            out.text += static_cast<char>(c.unicode());
            ++digits;
            if (c != '0') significant = true;
            if (!point && significant) ++out.order;
            if (point && !significant) --out.order;
        } else if (isSeparator(c, localeSeparator) && !point && !integerOnly) {
            out.text += '.';
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return std::nullopt;
    if (i < end && !integerOnly && (text[i] == 'e' || text[i] == 'E')) {
        out.text += 'e';
        ++i;
        bool negativeExponent = false;
        if (i < end && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            if (negativeExponent) out.text += '-';
            ++i;
        }
        int exponentDigits = 0;
        long long exponent = 0;
        for (; i < end && isDigit(text[i]); ++i, ++exponentDigits) {
            out.text += static_cast<char>(text[i].unicode());
            exponent = std::min(exponent * 10 + (text[i].unicode() - '0'), 1'000'000'000LL);
        }
        if (exponentDigits == 0) return std::nullopt;
        out.order += negativeExponent ? -exponent : exponent;
    }
    if (i != end) return std::nullopt;
    return out;
}

} // namespace

std::optional<double> tryParseFloat(const QString &text)
{
    return tryParseFloat(text, decimalSeparator());
}

std::optional<int> tryParseInt(const QString &text)
{
    return tryParseInt(text, decimalSeparator());
}

double parseFloat(const QString &text)
{
    return parseFloat(text, decimalSeparator());
}

int parseInt(const QString &text)
{
    return parseInt(text, decimalSeparator());
}

std::optional<double> tryParseFloat(const QString &text, QChar separator)
{
    const auto spelled = spell(text, false, separator);
    if (!spelled) return std::nullopt;
    const char *first = spelled->text.data(), *last = first + spelled->text.size();
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // Too small for a double reads as zero, the nearest double, as the C library reads it; too large
    // is not a number.
    if (error == std::errc::result_out_of_range && spelled->order <= 0) return *first == '-' ? -0.0 : 0.0;
    if (error != std::errc() || end != last) return std::nullopt;
    return value;
}

std::optional<int> tryParseInt(const QString &text, QChar separator)
{
    const auto spelled = spell(text, true, separator);
    if (!spelled) return std::nullopt;
    const char *first = spelled->text.data(), *last = first + spelled->text.size();
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last) return std::nullopt;
    return value;
}

double parseFloat(const QString &text, QChar separator)
{
    if (const auto value = tryParseFloat(text, separator)) return *value;
    throw ConversionError(QStringLiteral("'%1' is not a valid number").arg(text));
}

int parseInt(const QString &text, QChar separator)
{
    if (const auto value = tryParseInt(text, separator)) return *value;
    throw ConversionError(QStringLiteral("'%1' is not a valid integer").arg(text));
}

} // namespace quelm::format
