#pragma once

#include <optional>
#include <string_view>

namespace quelm::format {

// What counts as a number: blanks around it are ignored; an optional sign; decimal digits with at
// most one decimal separator and at least one digit; an optional exponent. The separator is a
// point or a comma, whatever the locale (and the separator given, the locale's own, which the
// program writes): no text of the program groups its digits, so "1,000" is one. Nothing else: no
// "inf", "nan", hexadecimal or digit-group separators, and no value beyond the range of a double.
// An integer is an optional sign and decimal digits within 32 bits.

// A text in UTF-8, read where it stands (a text may be megabytes), as readUtf8 reads it (a
// byte-order mark at the start is no part of it); the separator in UTF-8. Throw a ConversionError
// naming the text.
double parseFloat(std::string_view utf8, std::string_view separator);
int parseInt(std::string_view utf8, std::string_view separator);
// Quiet forms for the places where a text that does not convert has a meaning of its own.
std::optional<double> tryParseFloat(std::string_view utf8, std::string_view separator);
std::optional<int> tryParseInt(std::string_view utf8, std::string_view separator);

// The same for a text in UTF-16 (a Qt text's units), the separator in UTF-16.
double parseFloat(std::u16string_view text, std::u16string_view separator);
int parseInt(std::u16string_view text, std::u16string_view separator);
std::optional<double> tryParseFloat(std::u16string_view text, std::u16string_view separator);
std::optional<int> tryParseInt(std::u16string_view text, std::u16string_view separator);

} // namespace quelm::format
