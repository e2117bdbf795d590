#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

namespace quelm::format {

// Formats a value with one of the program's fixed patterns ("00.0", "0.00", "#0.00", "00.000",
// "##.000"): the zeros before the point give the least number of integer digits, the places after
// it the exact number of decimals. The value is rounded to those decimals with an exact half away
// from zero, and written with the locale's decimal separator. A value that rounds to zero is
// written without a minus sign.
QString formatFloat(const char *pattern, double value);
// The same with the separator given rather than the locale's.
QString formatFloat(const char *pattern, double value, QChar separator);

// The decimal separator of the user's locale, which every number the program writes carries.
QChar decimalSeparator();

// formatFloat("##.000", value) as UTF-8 after the end of `out`, with the separator given as UTF-8:
// the export's pattern for many numbers, without a text of 40 decimals for each.
void appendExportNumber(std::string &out, double value, std::string_view separator);

// The same into a buffer of at least maxExportNumberBytes, for a value below 10^12 and a separator
// of at most maxSeparatorBytes; gives the end of the text, or null for any other, which only
// appendExportNumber writes. The bytes of the buffer after the text are left undefined.
constexpr std::size_t maxSeparatorBytes = 8;
constexpr std::size_t maxExportNumberBytes = 1 + 13 + maxSeparatorBytes + 3;
char *writeExportNumber(char *out, double value, std::string_view separator);

} // namespace quelm::format
