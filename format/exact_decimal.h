#pragma once

#include <charconv>
#include <cstddef>

// Doubles to decimal text and back, exactly, with nothing from the C++ library's floating-point
// conversions: the same bytes and values under every library the program is built with, some of
// which have none.
namespace quelm::format {

// The most decimals writeFixed gives: enough to round to the fixed patterns' few (fixed_number.cpp).
constexpr int maxFixedDecimals = 40;
// The longest text writeFixed gives: a sign, the 309 digits of the largest double, a point and the
// decimals.
constexpr std::size_t maxFixedBytes = 1 + 309 + 1 + maxFixedDecimals;

// A finite value's exact binary value rounded to `decimals` places (0 to maxFixedDecimals), an
// exact half to even: '-' for a negative value (negative zero too), the integer digits ("0" if
// none), and a '.' and the decimals if there are any. This is the text of std::to_chars(out, end,
// value, std::chars_format::fixed, decimals), byte for byte. Writes nothing past the text, which
// is at most maxFixedBytes long, and gives its end.
char *writeFixed(char *out, double value, int decimals);

// Reads a decimal number as std::from_chars(first, last, value) does: an optional '-', digits with
// at most one '.' among them (at least one digit), and an optional exponent ('e' or 'E', an
// optional sign, digits), as much of it as there is; no "inf", "nan" or hexadecimal. The value is
// the double nearest the text's exact value, an exact half to even, however many digits it has.
// A text whose value rounds to an infinity, or to zero without being zero, gives
// result_out_of_range and leaves `value` as it was; a text without a digit gives invalid_argument.
std::from_chars_result readDecimal(const char *first, const char *last, double &value);

} // namespace quelm::format
