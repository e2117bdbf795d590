#include "format/exact_decimal.h"

#include "format/double_bits.h"
#include "format/powers_of_ten.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace quelm::format {

namespace {

__extension__ using Wide = unsigned __int128;

// A double's magnitude as m · 2^e, m below 2^53.
struct Binary {
    std::uint64_t m;
    int e;
};

Binary binaryOf(double value)
{
    const std::uint64_t bits = bitsOf(value);
    const auto biased = static_cast<int>(bits >> 52 & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0) return {fraction, -1074};
    return {fraction | std::uint64_t{1} << 52, biased - 1075};
}

// A natural number in 32-bit limbs, the lowest first, of which `size` are in use and the highest
// of those is not zero. The largest made here are the reading's, below 2^2700 (see nearestDouble);
// the writing's stay below 2^1160.
class Natural {
  public:
    explicit Natural(std::uint64_t n = 0)
    {
        if (n == 0) return;
        limbs[size++] = static_cast<std::uint32_t>(n);
        if (n >> 32) limbs[size++] = static_cast<std::uint32_t>(n >> 32);
    }

    bool isZero() const { return size == 0; }
    bool isOdd() const { return size > 0 && (limbs[0] & 1) != 0; }

    int bitLength() const { return size == 0 ? 0 : 32 * (size - 1) + std::bit_width(limbs[size - 1]); }

    // this · factor + addend
    void multiplyAdd(std::uint32_t factor, std::uint32_t addend)
    {
        std::uint64_t carry = addend;
        for (int i = 0; i < size; ++i) {
            const std::uint64_t product = std::uint64_t{limbs[i]} * factor + carry;
            limbs[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) limbs[size++] = static_cast<std::uint32_t>(carry);
    }

    void multiplyByPowerOfFive(int n)
    {
        constexpr std::uint32_t fiveToThe13 = 1220703125; // the largest power of five in a limb
        for (; n >= 13; n -= 13) multiplyAdd(fiveToThe13, 0);
        std::uint32_t rest = 1;
        for (; n > 0; --n) rest *= 5;
        if (rest != 1) multiplyAdd(rest, 0);
    }

    void multiplyByPowerOfTen(int n)
    {
        for (; n >= 9; n -= 9) multiplyAdd(1000000000, 0);
        if (n > 0) multiplyAdd(static_cast<std::uint32_t>(powersOfTen[n]), 0);
    }

    void shiftLeft(int bits)
    {
        if (size == 0 || bits == 0) return;
        const int whole = bits / 32, part = bits % 32;
        if (part != 0) {
            const std::uint32_t top = limbs[size - 1] >> (32 - part);
            for (int i = size - 1; i > 0; --i) limbs[i] = limbs[i] << part | limbs[i - 1] >> (32 - part);
            limbs[0] <<= part;
            if (top != 0) limbs[size++] = top;
        }
        if (whole != 0) {
            std::memmove(limbs + whole, limbs, sizeof(std::uint32_t) * static_cast<std::size_t>(size));
            std::fill(limbs, limbs + whole, 0u);
            size += whole;
        }
    }

    void shiftRight(int bits)
    {
        const int whole = bits / 32, part = bits % 32;
        if (whole >= size) {
            size = 0;
            return;
        }
        size -= whole;
        std::memmove(limbs, limbs + whole, sizeof(std::uint32_t) * static_cast<std::size_t>(size));
        if (part != 0) {
            for (int i = 0; i + 1 < size; ++i) limbs[i] = limbs[i] >> part | limbs[i + 1] << (32 - part);
            limbs[size - 1] >>= part;
        }
        trim();
    }

    bool bit(int index) const
    {
        const int limb = index / 32;
        return limb < size && (limbs[limb] >> (index % 32) & 1) != 0;
    }

    // Whether any bit below `index` is set.
    bool anyBitBelow(int index) const
    {
        const int limb = std::min(index / 32, size);
        for (int i = 0; i < limb; ++i)
            if (limbs[i] != 0) return true;
        return limb < size && index % 32 != 0 &&
               (limbs[limb] & ((std::uint32_t{1} << (index % 32)) - 1)) != 0;
    }

    // The 64 bits from `index` up.
    std::uint64_t bitsFrom(int index) const
    {
        const int limb = index / 32;
        Wide window = 0;
        for (int i = 2; i >= 0; --i) window = window << 32 | (limb + i < size ? limbs[limb + i] : 0u);
        return static_cast<std::uint64_t>(window >> (index % 32));
    }

    // Divides by `divisor`, giving the remainder.
    std::uint32_t divide(std::uint32_t divisor)
    {
        std::uint64_t remainder = 0;
        for (int i = size - 1; i >= 0; --i) {
            const std::uint64_t current = remainder << 32 | limbs[i];
            limbs[i] = static_cast<std::uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        trim();
        return static_cast<std::uint32_t>(remainder);
    }
    std::uint64_t divideByWord(std::uint64_t divisor)
    {
        std::uint64_t remainder = 0;
        for (int i = size - 1; i >= 0; --i) {
            const Wide current = Wide{remainder} << 32 | limbs[i];
            limbs[i] = static_cast<std::uint32_t>(current / divisor);
            remainder = static_cast<std::uint64_t>(current % divisor);
        }
        trim();
        return remainder;
    }

    // this - other, for other <= this.
    void subtract(const Natural &other)
    {
        std::int64_t borrow = 0;
        for (int i = 0; i < size; ++i) {
            const std::int64_t difference =
                std::int64_t{limbs[i]} - (i < other.size ? std::int64_t{other.limbs[i]} : 0) - borrow;
            borrow = difference < 0 ? 1 : 0;
            limbs[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
        }
        trim();
    }

    friend int compare(const Natural &a, const Natural &b)
    {
        if (a.size != b.size) return a.size < b.size ? -1 : 1;
        for (int i = a.size - 1; i >= 0; --i)
            if (a.limbs[i] != b.limbs[i]) return a.limbs[i] < b.limbs[i] ? -1 : 1;
        return 0;
    }

  private:
    void trim()
    {
        while (size > 0 && limbs[size - 1] == 0) --size;
    }

    static constexpr int capacity = 96;
    std::uint32_t limbs[capacity];
    int size = 0;
};

// The digits of n, at least `count` of them (zeros in front), ending at `end`; gives their start.
char *digitsBefore(char *end, std::uint64_t n, int count)
{
    for (; n != 0 || count > 0; --count) {
        *--end = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    return end;
}

// A natural number's digits with a point before the last `decimals` of them (at least one digit
// before it), from a copy it divides.
char *writeScaled(char *out, Natural n, int decimals)
{
    char digits[360]; // 309 integer digits and 40 decimals at the most
    char *end = digits + sizeof digits, *begin = end;
    while (!n.isZero()) {
        const std::uint32_t chunk = n.divide(1000000000);
        begin = digitsBefore(begin, chunk, n.isZero() ? 0 : 9);
    }
    while (end - begin < decimals + 1) *--begin = '0';
    const char *point = end - decimals;
    out = std::copy(static_cast<const char *>(begin), point, out);
    if (decimals == 0) return out;
    *out++ = '.';
    return std::copy(point, static_cast<const char *>(end), out);
}

} // namespace

char *writeFixed(char *out, double value, int decimals)
{
    if (bitsOf(value) >> 63) *out++ = '-';
    const Binary b = binaryOf(value);
    if (b.m == 0) {
        *out++ = '0';
        if (decimals == 0) return out;
        *out++ = '.';
        std::memset(out, '0', static_cast<std::size_t>(decimals));
        return out + decimals;
    }
    if (b.e >= 0 && b.e <= 11) {
        // An integer below 2^64.
        out = std::to_chars(out, out + 20, b.m << b.e).ptr;
        if (decimals == 0) return out;
        *out++ = '.';
        std::memset(out, '0', static_cast<std::size_t>(decimals));
        return out + decimals;
    }
    if (b.e < 0 && b.e >= -64) {
        // m / 2^k with k <= 64: the fraction's bits fit a word, and each step of up to 19 decimals
        // is a product of two words.
        const int k = -b.e;
        const Wide mask = (Wide{1} << k) - 1;
        std::uint64_t integer = k == 64 ? 0 : b.m >> k;
        std::uint64_t fraction = b.m & static_cast<std::uint64_t>(mask);
        char text[maxFixedDecimals];
        for (int done = 0; done < decimals;) {
            const int count = std::min(19, decimals - done);
            const Wide product = Wide{fraction} * powersOfTen[count];
            digitsBefore(text + done + count, static_cast<std::uint64_t>(product >> k), count);
            fraction = static_cast<std::uint64_t>(product & mask);
            done += count;
        }
        const std::uint64_t half = std::uint64_t{1} << (k - 1);
        const bool lastOdd = decimals > 0 ? (text[decimals - 1] & 1) != 0 : (integer & 1) != 0;
        if (fraction > half || (fraction == half && lastOdd)) {
            int i = decimals - 1;
            for (; i >= 0 && text[i] == '9'; --i) text[i] = '0';
            if (i >= 0)
                ++text[i];
            else
                ++integer;
        }
        out = std::to_chars(out, out + 20, integer).ptr;
        if (decimals == 0) return out;
        *out++ = '.';
        return std::copy(text, text + decimals, out);
    }
    // The rest (an integer of 2^64 and more, a value below 2^-12) through m · 10^decimals · 2^e,
    // rounded to an integer.
    Natural n(b.m);
    n.multiplyByPowerOfTen(decimals);
    if (b.e > 0) {
        n.shiftLeft(b.e);
    } else {
        const int k = -b.e;
        const bool half = n.bit(k - 1), aboveHalf = half && n.anyBitBelow(k - 1);
        n.shiftRight(k);
        if (aboveHalf || (half && n.isOdd())) n.multiplyAdd(1, 1);
    }
    return writeScaled(out, n, decimals);
}

namespace {

// The digits kept of a long text: every halfway point between two doubles has at most 767
// significant digits, so the first 800 and whether any digit after them is not zero tell which
// side of one the text's value lies on.
constexpr int keptDigits = 800;

// Below 10^-324 a value is nearer zero than the smallest double (2^-1074, about 4.9 · 10^-324);
// from 10^309 on it is beyond the largest (about 1.8 · 10^308).
constexpr long long lowestOrder = -323, highestOrder = 309;

enum class Rounded { finite, overflow, underflow };

// The double nearest (q + r) · 2^-s, where 0 <= r < 1 and r > 0 exactly when `sticky`, q > 0,
// an exact half to even; its bits in `bits`.
Rounded roundToDouble(std::uint64_t q, int s, bool sticky, std::uint64_t &bits)
{
    const int length = std::bit_width(q);
    const int leading = length - 1 - s; // the power of two of q's leading bit
    // 53 bits for a normal value; a subnormal one keeps the bits of 2^-1074 and above.
    const int shift = leading >= -1022 ? length - 53 : s - 1074;
    std::uint64_t mantissa = 0;
    if (shift <= 0) {
        mantissa = q << -shift;
    } else if (shift <= 64) {
        const std::uint64_t rest = shift == 64 ? q : q & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        mantissa = shift == 64 ? 0 : q >> shift;
        if (rest > half || (rest == half && (sticky || (mantissa & 1) != 0))) ++mantissa;
    }
    // mantissa · 2^unit, the mantissa below 2^53 but for a carry to it; for a subnormal unit
    // (-1074) the mantissa is the bits themselves, and a carry to 2^52 makes the smallest normal.
    const int unit = shift - s;
    if (mantissa == 0) return Rounded::underflow;
    if (unit + 1075 + (mantissa >> 53) > 2046) return Rounded::overflow;
    bits = (static_cast<std::uint64_t>(unit + 1074) << 52) + mantissa;
    return Rounded::finite;
}

// The double nearest digits · 10^exponent, digits being the natural number of `count` decimal
// digits (no zero in front), sticky meaning a little more than that.
Rounded nearestDouble(const char *digits, int count, long long exponent, bool sticky, std::uint64_t &bits)
{
    // A text beyond its kept digits lies between them and the next number of as many digits: as
    // the kept digits and a 1 after them do.
    char more[keptDigits + 1];
    if (sticky) {
        std::memcpy(more, digits, static_cast<std::size_t>(count));
        more[count++] = 1;
        --exponent;
        digits = more;
    }
    Natural d;
    for (int i = 0; i < count;) {
        const int chunk = std::min(9, count - i);
        std::uint32_t v = 0;
        for (int j = 0; j < chunk; ++j) v = v * 10 + static_cast<std::uint32_t>(digits[i + j]);
        d.multiplyAdd(static_cast<std::uint32_t>(powersOfTen[chunk]), v);
        i += chunk;
    }
    // 10^x = 5^x · 2^x: the powers of two go into the binary exponent.
    if (exponent >= 0) {
        // An integer below 10^309, in 1030 bits: its leading 64 and whether any below is set.
        d.multiplyByPowerOfFive(static_cast<int>(exponent));
        const int length = d.bitLength();
        const int below = std::max(0, length - 64);
        return roundToDouble(d.bitsFrom(below), -below - static_cast<int>(exponent), d.anyBitBelow(below),
                             bits);
    }
    // digits / (5^f · 2^f) with f at most 801 - lowestOrder: q = floor(digits · 2^t / 5^f) of 63 or
    // 64 bits, and whether a remainder is left.
    const int f = static_cast<int>(-exponent);
    Natural m(1);
    m.multiplyByPowerOfFive(f);
    const int t = 63 - d.bitLength() + m.bitLength();
    if (f <= 27) {
        // 5^f within a word (the text's digits reach at most 27 places below the point): a word's
        // division for each limb, the bits below 2^-t first set aside.
        bool rest = false;
        if (t >= 0) {
            d.shiftLeft(t);
        } else {
            rest = d.anyBitBelow(-t);
            d.shiftRight(-t);
        }
        rest = d.divideByWord(m.bitsFrom(0)) != 0 || rest;
        return roundToDouble(d.bitsFrom(0), t + f, rest, bits);
    }
    // Beyond, found a bit at a time. Neither side grows beyond 64 bits more than the larger of the
    // two, below 2^2700.
    if (t >= 0)
        d.shiftLeft(t);
    else
        m.shiftLeft(-t);
    m.shiftLeft(63);
    std::uint64_t q = 0;
    for (int k = 63; k >= 0; --k) {
        if (compare(d, m) >= 0) {
            d.subtract(m);
            q |= std::uint64_t{1} << k;
        }
        m.shiftRight(1);
    }
    return roundToDouble(q, t + f, !d.isZero(), bits);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::from_chars_result readDecimal(const char *first, const char *last, double &value)
{
    // One rounding of exact operands below, which a wider evaluation would round twice.
    static_assert(FLT_EVAL_METHOD == 0, "double arithmetic is done in doubles");

    const char *p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;
    // The text's value is digits · 10^exponent (and a little more when sticky).
    char digits[keptDigits];
    int count = 0;
    bool sticky = false, anyDigit = false, point = false;
    long long exponent = 0;
    for (; p != last; ++p) {
        if (isDigit(*p)) {
            anyDigit = true;
            if (point) --exponent;
            if (count == 0 && *p == '0') continue;
            if (count < keptDigits) {
                digits[count++] = static_cast<char>(*p - '0');
            } else {
                sticky = sticky || *p != '0';
                ++exponent;
            }
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit) return {first, std::errc::invalid_argument};
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char *q = p + 1;
        const bool negativeExponent = q != last && *q == '-';
        if (q != last && (*q == '-' || *q == '+')) ++q;
        if (q != last && isDigit(*q)) {
            // Far beyond any double's exponent, with room to add the digits' own.
            long long e = 0;
            for (; q != last && isDigit(*q); ++q) e = std::min(e * 10 + (*q - '0'), 1'000'000'000'000LL);
            exponent += negativeExponent ? -e : e;
            p = q;
        }
    }
    if (count == 0) {
        value = negative ? -0.0 : 0.0;
        return {p, std::errc()};
    }
    if (!sticky)
        for (; digits[count - 1] == 0; --count) ++exponent;

    const long long order = count + exponent; // 10^(order - 1) <= the value < 10^order
    if (order > highestOrder || order < lowestOrder) return {p, std::errc::result_out_of_range};

    // Both operands exact, one rounding: the nearest double.
    if (!sticky && count <= 16 && exponent >= -22 && exponent <= 22) {
        std::uint64_t n = 0;
        for (int i = 0; i < count; ++i) n = n * 10 + static_cast<std::uint64_t>(digits[i]);
        if (n <= std::uint64_t{1} << 53) {
            constexpr double exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
            const double magnitude = exponent < 0 ? static_cast<double>(n) / exact[-exponent]
                                                  : static_cast<double>(n) * exact[exponent];
            value = negative ? -magnitude : magnitude;
            return {p, std::errc()};
        }
    }
    std::uint64_t bits = 0;
    if (nearestDouble(digits, count, exponent, sticky, bits) != Rounded::finite)
        return {p, std::errc::result_out_of_range};
    value = fromBits(bits | (negative ? std::uint64_t{1} << 63 : 0));
    return {p, std::errc()};
}

} // namespace quelm::format
