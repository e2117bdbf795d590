#include "format/number_format.h"

#include "format/double_bits.h"
#include "format/fixed_number.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace quelm::format {

namespace {

// "000" to "999": the three digits of each number in the low bytes of its word, in text order.
constexpr std::array<std::uint32_t, 1000> threeDigits = [] {
    std::array<std::uint32_t, 1000> table{};
    for (std::uint32_t n = 0; n < 1000; ++n)
        table[n] = ('0' + n / 100) | ('0' + n / 10 % 10) << 8 | ('0' + n % 10) << 16;
    return table;
}();

} // namespace

char *writeExportNumber(char *out, double value, std::string_view separator)
{
    const double magnitude = std::fabs(value);
    // Beyond this the thousandths no longer fit below; such angles take the long way.
    if (!(magnitude < 1e12) || separator.size() > maxSeparatorBytes) return nullptr;
    // The value is m · 2^-shift with an integer m of at most 53 bits, so m · 1000 (63 bits at most)
    // is its exact binary value in thousandths, shifted: the bits shifted out are its exact
    // fraction, and an exact half goes away from zero, as the program rounds, everything else to
    // the nearest: one more than the value in halves of a thousandth, halved. Below 10^12 the
    // shift is at least 13. Neighbouring numbers round either way and have either sign, so
    // neither is decided by a branch, which would guess wrong half the time.
    const auto bits = bitsOf(magnitude);
    const auto exponent = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t m = exponent == 0 ? fraction : fraction | std::uint64_t{1} << 52;
    const int shift = exponent == 0 ? 1074 : 1075 - exponent;
    std::uint64_t thousandths = 0;
    if (shift < 64) thousandths = ((m * 1000 >> (shift - 1)) + 1) >> 1;
    *out = '-';
    out += (bitsOf(value) >> 63) & static_cast<std::uint64_t>(thousandths != 0);
    const std::uint64_t integer = thousandths / 1000;
    const auto decimals = static_cast<std::uint32_t>(thousandths - integer * 1000);
    if (integer < 1000 && separator.size() == 1) {
        // "##" (no zero before the point), the separator and the decimals in one word.
        const auto n = static_cast<std::uint32_t>(integer);
        const int length = (n > 0 ? 1 : 0) + (n >= 10 ? 1 : 0) + (n >= 100 ? 1 : 0);
        const std::uint64_t word = threeDigits[n] >> (8 * (3 - length)) |
                                   std::uint64_t{static_cast<unsigned char>(separator[0])} << (8 * length) |
                                   std::uint64_t{threeDigits[decimals]} << (8 * (length + 1));
        std::memcpy(out, &word, 8);
        return out + length + 4;
    }
    // At most 13 digits (10^12 itself, rounded up to).
    if (integer != 0) out = std::to_chars(out, out + 13, integer).ptr;
    out = std::copy(separator.begin(), separator.end(), out);
    std::memcpy(out, &threeDigits[decimals], 3);
    return out + 3;
}

void appendExportNumber(std::string &out, double value, std::string_view separator)
{
    char text[maxExportNumberBytes];
    if (const char *end = writeExportNumber(text, value, separator)) {
        out.append(text, static_cast<std::size_t>(end - text));
        return;
    }
    out += formatFixed("##.000", value, separator);
}

} // namespace quelm::format
