#include "format/number_parse.h"

#include "format/conversion_error.h"
#include "format/number_format.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

bool isBlank(QChar c)
{
    return c == ' ' || c == '\t';
}
bool isDigit(QChar c)
{
    return c >= '0' && c <= '9';
}

// Checks the grammar and returns the number spelled with a '.' for strtod, or nothing.
std::optional<std::string> canonical(const QString &text, bool integerOnly)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;

    std::string out;
    qsizetype i = begin;
    if (i < end && (text[i] == '+' || text[i] == '-')) out += static_cast<char>(text[i++].unicode());
    int digits = 0;
    bool point = false;
    const QChar separator = decimalSeparator();
    for (; i < end; ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            out += static_cast<char>(c.unicode());
            ++digits;
        } else if (c == separator && !point && !integerOnly) {
            out += '.';
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return std::nullopt;
    if (i < end && !integerOnly && (text[i] == 'e' || text[i] == 'E')) {
        out += 'e';
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-')) out += static_cast<char>(text[i++].unicode());
        int exponentDigits = 0;
        for (; i < end && isDigit(text[i]); ++i, ++exponentDigits)
            out += static_cast<char>(text[i].unicode());
        if (exponentDigits == 0) return std::nullopt;
    }
    if (i != end) return std::nullopt;
    return out;
}

} // namespace

std::optional<double> tryParseFloat(const QString &text)
{
    const auto spelled = canonical(text, false);
    if (!spelled) return std::nullopt;
    // The spelling has a point; strtod alone would read the process locale's separator.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    errno = 0;
    const double value = strtod_l(spelled->c_str(), nullptr, c);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int> tryParseInt(const QString &text)
{
    const auto spelled = canonical(text, true);
    if (!spelled) return std::nullopt;
    errno = 0;
    const long long value = std::strtoll(spelled->c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

double parseFloat(const QString &text)
{
    if (const auto value = tryParseFloat(text)) return *value;
    throw ConversionError(QStringLiteral("'%1' is not a valid number").arg(text));
}

int parseInt(const QString &text)
{
    if (const auto value = tryParseInt(text)) return *value;
    throw ConversionError(QStringLiteral("'%1' is not a valid integer").arg(text));
}
