#pragma once

#include <QString>
#include <optional>
#include <string_view>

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

// The same for a text in UTF-8, read as QString reads it, where it stands: a text may be megabytes.
double parseFloat(std::string_view utf8, QChar separator);
int parseInt(std::string_view utf8, QChar separator);
std::optional<double> tryParseFloat(std::string_view utf8, QChar separator);
std::optional<int> tryParseInt(std::string_view utf8, QChar separator);

} // namespace quelm::format
