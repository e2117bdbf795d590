#pragma once

#include <QString>
#include <optional>

namespace quelm::format {

// What counts as a number: blanks around it are ignored; an optional sign; decimal digits with at
// most one decimal separator and at least one digit; an optional exponent. The separator is a
// point or a comma, whatever the locale (and the locale's own, which the program writes): no text
// of the program groups its digits, so "1,000" is one. Nothing else: no "inf", "nan", hexadecimal
// or digit-group separators, and no value beyond the range of a double. An integer is an optional
// sign and decimal digits within 32 bits.

// Throw a ConversionError naming the text.
double parseFloat(const QString &text);
int parseInt(const QString &text);

// Quiet forms for the places where a text that does not convert has a meaning of its own.
std::optional<double> tryParseFloat(const QString &text);
std::optional<int> tryParseInt(const QString &text);

// The same with the separator that the program writes given rather than the locale's.
double parseFloat(const QString &text, QChar separator);
int parseInt(const QString &text, QChar separator);
std::optional<double> tryParseFloat(const QString &text, QChar separator);
std::optional<int> tryParseInt(const QString &text, QChar separator);

} // namespace quelm::format
