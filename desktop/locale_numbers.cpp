/*
 * Carries numbers between Qt texts and the core's formatter and parsers, which take the decimal
 * separator as an argument. Functions given no separator look it up in the default locale on each
 * call, so a changed locale takes effect at once.
 */
#include "desktop/locale_numbers.h"

#include "desktop/qt_text.h"
#include "format/fixed_number.h"
#include "format/number_parse.h"

#include <QLocale>

namespace quelm::desktop {

namespace {

// The view points into the caller's QChar, which must outlive it; callers therefore pass a named
// local or parameter, not a temporary.
std::u16string_view unitsOf(const QChar &separator)
{
    return {reinterpret_cast<const char16_t *>(&separator), 1};
}

} // namespace

QChar decimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar('.') : point.front();
}

std::string separatorText(QChar separator)
{
    // The UTF-8 text can be longer than one byte: U+066B, the Arabic decimal separator, takes two.
    return QString(separator).toStdString();
}

QString formatFloat(const char *pattern, double value)
{
    return QString::fromStdString(format::formatFixed(pattern, value, separatorText(decimalSeparator())));
}

double parseFloat(const QString &text)
{
    const QChar separator = decimalSeparator();
    return format::parseFloat(utf16(text), unitsOf(separator));
}

int parseInt(const QString &text)
{
    const QChar separator = decimalSeparator();
    return format::parseInt(utf16(text), unitsOf(separator));
}

std::optional<double> tryParseFloat(const QString &text)
{
    return tryParseFloat(text, decimalSeparator());
}

std::optional<int> tryParseInt(const QString &text)
{
    return tryParseInt(text, decimalSeparator());
}

std::optional<double> tryParseFloat(const QString &text, QChar separator)
{
    return format::tryParseFloat(utf16(text), unitsOf(separator));
}

std::optional<int> tryParseInt(const QString &text, QChar separator)
{
    return format::tryParseInt(utf16(text), unitsOf(separator));
}

} // namespace quelm::desktop
