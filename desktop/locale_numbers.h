#pragma once

#include <QChar>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace quelm::desktop {

// The decimal separator of Qt's default locale (the user's, unless a caller set another), which
// every number the program writes carries: the first character of the locale's, a point where it
// has none. The core takes it as a value (UTF-8, separatorText).
QChar decimalSeparator();
std::string separatorText(QChar separator);

// A value in one of the program's fixed patterns (format/fixed_number.h) with the locale's
// separator.
QString formatFloat(const char *pattern, double value);

// A Qt text read as a number (format/number_parse.h) with the locale's separator read as one besides
// the point and the comma, or the separator given.
double parseFloat(const QString &text);
int parseInt(const QString &text);
std::optional<double> tryParseFloat(const QString &text);
std::optional<int> tryParseInt(const QString &text);
std::optional<double> tryParseFloat(const QString &text, QChar separator);
std::optional<int> tryParseInt(const QString &text, QChar separator);

} // namespace quelm::desktop
