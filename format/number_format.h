#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quelm::format {

// formatFixed("##.000", value, separator) (fixed_number.h) as UTF-8 after the end of `out`, with the
// separator given as UTF-8: the export's pattern for many numbers, without a text of 40 decimals
// for each.
void appendExportNumber(std::string &out, double value, std::string_view separator);

// The same into a buffer of at least maxExportNumberBytes, for a value below 10^12 and a separator
// of at most maxSeparatorBytes; gives the end of the text, or null for any other, which only
// appendExportNumber writes. The bytes of the buffer after the text are left undefined.
constexpr std::size_t maxSeparatorBytes = 8;
constexpr std::size_t maxExportNumberBytes = 1 + 13 + maxSeparatorBytes + 3;
char *writeExportNumber(char *out, double value, std::string_view separator);

} // namespace quelm::format
