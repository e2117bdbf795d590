#include "format/shortest_number.h"

#include "format/exact_decimal.h"
#include "format/powers_of_ten.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Only the shortest-digits search of fmt (Dragonbox, with its full table of powers) is used,
// compiled into this file: no library to link or to ship.
#ifndef FMT_HEADER_ONLY
#define FMT_HEADER_ONLY
#endif
#define FMT_USE_FULL_CACHE_DRAGONBOX 1
#include <fmt/format.h>

namespace quelm::format {

namespace {

constexpr char digitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Decimal digits of n > 0: log10 from the bit length (1233 / 4096 is just above log10 2), then one
// comparison to settle it.
int digitCount(std::uint64_t n)
{
    const int guess = (std::bit_width(n) * 1233) >> 12;
    return guess + 1 - (n < powersOfTen[guess] ? 1 : 0);
}

__extension__ using Wide = unsigned __int128;

// n / 10^k for n < 2^57 (every significand: 10^17 < 2^57) and 0 < k < 17, as a product: a division
// instruction, or a branch for each k, would cost more than all the rest of a number. With
// l = ceil(log2 10^k) and m = ceil(2^(57 + l) / 10^k), m * 10^k - 2^(57 + l) < 10^k <= 2^l, which
// makes floor(n * m / 2^(57 + l)) = floor(n / 10^k) for every n < 2^57 (Granlund and Montgomery,
// "Division by invariant integers using multiplication", theorem 4.2); m < 2^57 + 1.
struct Reciprocal {
    std::uint64_t factor;
    int shift;
};

constexpr std::array<Reciprocal, 17> reciprocals = [] {
    std::array<Reciprocal, 17> table{};
    for (int k = 1; k < 17; ++k) {
        const std::uint64_t divisor = powersOfTen[k];
        const int l = std::bit_width(divisor - 1);
        const Wide numerator = Wide(1) << (57 + l);
        table[k] = {static_cast<std::uint64_t>((numerator + divisor - 1) / divisor), 57 + l};
    }
    return table;
}();

std::uint64_t divideByPowerOfTen(std::uint64_t n, int k)
{
    const Reciprocal r = reciprocals[k];
    return static_cast<std::uint64_t>(Wide(n) * r.factor >> r.shift);
}

static_assert(std::endian::native == std::endian::little, "digits are put together in a word's bytes");

#if defined(__SSE2__)

// The 16 digits of hi · 10^8 + lo (hi, lo < 10^8) as the bytes of two words, the first digits in
// `first`, worked out in the lanes of one SSE2 register (part of every x86-64 processor): both
// halves at once, and on the vector units, since the digits' search beside it keeps the
// multiplier of the integer unit busy. Each step divides by a constant with a product that is
// exact for the lane's values: by 10^4 in 32-bit lanes (v · 3518437209 >> 45 for v < 10^8), then
// each four-digit part times 4, copied into four 16-bit lanes, by 10^3, 10^2, 10 and 1 (a high
// product with 8389, 5243, 13108 or 32768, then one with 2^7, 2^11, 2^13 or 2^15), which gives
// a, ab, abc and abcd of digits abcd; each lane less ten times the one before it is a digit.
[[gnu::always_inline]] inline void sixteenDigits(std::uint32_t hi, std::uint32_t lo, std::uint64_t &first,
                                                 std::uint64_t &second)
{
    const __m128i v = _mm_set_epi32(0, static_cast<int>(lo), 0, static_cast<int>(hi));
    const __m128i q = _mm_srli_epi64(_mm_mul_epu32(v, _mm_set1_epi32(static_cast<int>(3518437209u))), 45);
    const __m128i r = _mm_sub_epi32(v, _mm_mul_epu32(q, _mm_set1_epi32(10000)));
    // 16-bit lanes: 4 · (hi / 10^4, hi % 10^4, 0, 0, lo / 10^4, lo % 10^4, 0, 0).
    const __m128i parts = _mm_slli_epi64(_mm_or_si128(q, _mm_slli_epi64(r, 16)), 2);
    const __m128i his = _mm_unpacklo_epi16(parts, parts);
    const __m128i los = _mm_unpackhi_epi16(parts, parts);
    const __m128i divisors = _mm_set_epi16(-32768, 13108, 5243, 8389, -32768, 13108, 5243, 8389);
    const __m128i shifts = _mm_set_epi16(-32768, 8192, 2048, 128, -32768, 8192, 2048, 128);
    const __m128i ten = _mm_set1_epi16(10);
    const auto digitsOf = [&](__m128i pair) {
        const __m128i prefixes =
            _mm_mulhi_epu16(_mm_mulhi_epu16(_mm_unpacklo_epi32(pair, pair), divisors), shifts);
        return _mm_sub_epi16(prefixes, _mm_slli_epi64(_mm_mullo_epi16(prefixes, ten), 16));
    };
    const __m128i digits = _mm_add_epi8(_mm_packus_epi16(digitsOf(his), digitsOf(los)), _mm_set1_epi8('0'));
    first = static_cast<std::uint64_t>(_mm_cvtsi128_si64(digits));
    second = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(digits, digits)));
}

#else

// n < 10^8 as the bytes of exactly 8 digits, worked out in the lanes of one register: the halves
// of four digits in 32-bit lanes, their pairs in 16-bit lanes, the digits in bytes, each step a
// product with a reciprocal that is exact for the lane's values (v * 10486 >> 20 = v / 100 for
// v < 10^4, v * 103 >> 10 = v / 10 for v < 100), with no table and no loop.
[[gnu::always_inline]] inline std::uint64_t eightDigits(std::uint32_t n)
{
    const std::uint64_t halves = n / 10000 | std::uint64_t(n % 10000) << 32;
    const std::uint64_t hundreds = (halves * 10486 >> 20) & 0x0000007F0000007F;
    const std::uint64_t pairs = hundreds | (halves - hundreds * 100) << 16;
    const std::uint64_t tens = (pairs * 103 >> 10) & 0x000F000F000F000F;
    return (tens | (pairs - tens * 10) << 8) + 0x3030303030303030;
}

[[gnu::always_inline]] inline void sixteenDigits(std::uint32_t hi, std::uint32_t lo, std::uint64_t &first,
                                                 std::uint64_t &second)
{
    first = eightDigits(hi);
    second = eightDigits(lo);
}

#endif

// The last `count` digits of n < 10^count, count <= 17, leading zeros and all, ending at `end`;
// may write up to 8 bytes after `end`. Each word is stored whole where its digits go, so that
// nothing has to be read back: the word that begins the digits is shifted to drop those before.
void writeDigits(char *end, std::uint64_t n, int count)
{
    std::uint64_t high = 0, low = 0;
    sixteenDigits(static_cast<std::uint32_t>(n / 100000000 % 100000000),
                  static_cast<std::uint32_t>(n % 100000000), high, low);
    if (count <= 8) {
        const std::uint64_t word = low >> (8 * (8 - count));
        std::memcpy(end - count, &word, 8);
        return;
    }
    if (count == 17) {
        end[-17] = static_cast<char>('0' + n / 10000000000000000);
        std::memcpy(end - 16, &high, 8);
    } else {
        const std::uint64_t word = high >> (8 * (16 - count));
        std::memcpy(end - count, &word, 8);
    }
    std::memcpy(end - 8, &low, 8);
}

// n as its digits, ending at `end`.
void writeInteger(char *end, std::uint64_t n)
{
    for (; n >= 100; n /= 100) {
        end -= 2;
        std::memcpy(end, digitPairs + n % 100 * 2, 2);
    }
    if (n >= 10)
        std::memcpy(end - 2, digitPairs + n * 2, 2);
    else
        end[-1] = static_cast<char>('0' + n);
}

} // namespace

char *writeShortest(char *out, double value)
{
    // Infinities and NaNs, which no export writes, as the native library writes them.
    if (!std::isfinite(value)) {
        const char *text = std::signbit(value) ? (std::isnan(value) ? "-nan" : "-inf")
                           : std::isnan(value) ? "nan"
                                               : "inf";
        const std::size_t length = std::strlen(text);
        std::memcpy(out, text, length);
        return out + length;
    }
    const auto decimal = fmt::detail::dragonbox::to_decimal(std::fabs(value));
    const std::uint64_t significand = decimal.significand; // below 10^17
    const int exponent = decimal.exponent;                 // |value| = significand * 10^exponent
    const int digits = value == 0 ? 1 : digitCount(significand);
    const int point = digits + exponent; // digits before the point in fixed form
    const int scientificExponent = point - 1;
    const int absExponent = scientificExponent < 0 ? -scientificExponent : scientificExponent;
    const int scientificLength = digits + (digits > 1 ? 1 : 0) + 2 + (absExponent >= 100 ? 3 : 2);
    const int fixedLength = exponent >= 0 ? point : point > 0 ? digits + 1 : 2 - point + digits;
    const bool scientific = fixedLength > scientificLength;

    // The sign without a branch: signs of neighbouring numbers often differ.
    *out = '-';
    out += std::signbit(value) ? 1 : 0;
    // The digits before the point and those after, when there is a point after a digit.
    const int integerDigits = scientific ? 1 : exponent < 0 && point > 0 ? point : 0;
    if (integerDigits > 0) {
        const int fractionDigits = digits - integerDigits;
        char *end = out + integerDigits;
        if (fractionDigits == 0) {
            writeInteger(end, significand);
        } else {
            const std::uint64_t integer = divideByPowerOfTen(significand, fractionDigits);
            end += 1 + fractionDigits;
            writeDigits(end, significand - integer * powersOfTen[fractionDigits], fractionDigits);
            // Angles and centimetres have one or two digits before the point, either from one
            // number to the next: those are written without a branch that would guess wrong.
            if (integerDigits <= 2) {
                std::uint16_t pair = 0;
                std::memcpy(&pair, digitPairs + integer * 2, 2);
                pair = static_cast<std::uint16_t>(pair >> (8 * (2 - integerDigits)));
                std::memcpy(out, &pair, 2);
            } else {
                writeInteger(out + integerDigits, integer);
            }
            out[integerDigits] = '.';
        }
        if (!scientific) return end;
        *end++ = 'e';
        *end++ = scientificExponent < 0 ? '-' : '+';
        if (absExponent >= 100) *end++ = static_cast<char>('0' + absExponent / 100);
        std::memcpy(end, digitPairs + absExponent % 100 * 2, 2);
        return end + 2;
    }
    if (exponent >= 0) {
        // An integer. Below 2^53 every integer is a double, so the shortest digits followed by
        // zeros are its exact value; above, the library writes the double's exact value, which
        // may differ from the shortest digits' in the last places. Fixed is the shorter only with
        // at most 5 zeros, below 10^23.
        if (exponent > 0 && std::fabs(value) >= 9007199254740992.0)
            return writeFixed(out, std::fabs(value), 0);
        writeInteger(out + digits, significand);
        std::memset(out + digits, '0', 8);
        return out + point;
    }
    // 0.000ddd: fixed is the shorter only with at most 3 zeros after the point.
    std::memcpy(out, "0.000", 5);
    writeDigits(out + fixedLength, significand, digits);
    return out + fixedLength;
}

} // namespace quelm::format
