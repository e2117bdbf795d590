#pragma once

#include <string>
#include <string_view>

namespace quelm::format {

// A value in one of the program's fixed patterns ("00.0", "0.00", "#0.00", "00.000", "##.000"):
// the zeros before the point give the least number of integer digits, the places after it the
// exact number of decimals. The value is rounded to those decimals with an exact half away from
// zero, and written with the separator given (UTF-8). A value that rounds to zero is written
// without a minus sign.
std::string formatFixed(const char *pattern, double value, std::string_view separator);

} // namespace quelm::format
