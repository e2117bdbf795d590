#include "format/number_parse.h"

#include "format/conversion_error.h"
#include "format/exact_decimal.h"
#include "format/shown_text.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>

namespace quelm::format {

namespace {

template <class Unit> bool isBlank(Unit c)
{
    return c == ' ' || c == '\t';
}
template <class Unit> bool isDigit(Unit c)
{
    return c >= '0' && c <= '9';
}

// A text's code units, UTF-16 or UTF-8: a number is ASCII but for the locale's separator, which
// is looked for as the units it is made of.
template <class Unit> using Units = std::basic_string_view<Unit>;

// A text may come from a desktop of either kind (a settings file carried over, a value copied from
// elsewhere), and none of the program's texts groups its digits; so a point and a comma are both
// read as the decimal separator, and so is the locale's own, which the program writes. The
// separator's length there, or 0.
template <class Unit> size_t separatorAt(Units<Unit> text, size_t i, Units<Unit> localeSeparator)
{
    if (text[i] == '.' || text[i] == ',') return 1;
    if (!localeSeparator.empty() && text.substr(i).starts_with(localeSeparator))
        return localeSeparator.size();
    return 0;
}

// A number that passed the grammar: where it stands in the text, without the blanks around it,
// and whether readDecimal (or std::from_chars, for an integer) reads it as it stands (no '+', no
// separator but a '.'), so that a long one is not copied; both read the same whatever the C
// library's locale, which QApplication sets from the environment.
struct Number {
    size_t begin = 0, end = 0;
    bool asItStands = true;
    // Where the first significant digit stands, as a power of ten (1 for "5", -2 for ".005e0",
    // plus the exponent), saturated; only its sign is used, to tell a value too large for a double
    // from one too small.
    long long order = 0;
};

// Checks the grammar, or gives nothing.
template <class Unit>
std::optional<Number> scan(Units<Unit> text, bool integerOnly, Units<Unit> localeSeparator)
{
    size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;

    Number out{begin, end};
    size_t i = begin;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '+') out.asItStands = false;
        ++i;
    }
    int digits = 0;
    bool point = false, significant = false;
    while (i < end) {
        const Unit c = text[i];
        if (isDigit(c)) {
            digits = 1;
            if (c != '0') significant = true;
            if (!point && significant) ++out.order;
            if (point && !significant) --out.order;
            ++i;
        } else if (const size_t length = separatorAt(text, i, localeSeparator);
                   length > 0 && !point && !integerOnly) {
            if (c != '.' || length != 1) out.asItStands = false;
            point = true;
            i += length;
        } else {
            break;
        }
    }
    if (digits == 0) return std::nullopt;
    if (i < end && !integerOnly && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < end && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            if (!negativeExponent) out.asItStands = false;
            ++i;
        }
        int exponentDigits = 0;
        long long exponent = 0;
        for (; i < end && isDigit(text[i]); ++i, ++exponentDigits)
            exponent = std::min(exponent * 10 + (text[i] - '0'), 1'000'000'000LL);
        if (exponentDigits == 0) return std::nullopt;
        out.order += negativeExponent ? -exponent : exponent;
    }
    if (i != end) return std::nullopt;
    return out;
}

// The number spelled for readDecimal and std::from_chars: no '+', a '.' for the separator.
template <class Unit> std::string spelled(Units<Unit> text, const Number &n, Units<Unit> localeSeparator)
{
    std::string out;
    out.reserve(n.end - n.begin);
    bool point = false;
    for (size_t i = n.begin; i < n.end;) {
        const Unit c = text[i];
        if (c == '+') {
            ++i;
        } else if (const size_t length = point ? 0 : separatorAt(text, i, localeSeparator);
                   length > 0 && !isDigit(c) && c != 'e' && c != 'E' && c != '-') {
            out += '.';
            point = true;
            i += length;
        } else {
            out += static_cast<char>(c);
            ++i;
        }
    }
    return out;
}

template <class Value, class Unit> std::optional<Value> parsed(Units<Unit> text, Units<Unit> localeSeparator)
{
    constexpr bool integer = std::is_same_v<Value, int>;
    const std::optional<Number> n = scan(text, integer, localeSeparator);
    if (!n) return std::nullopt;
    std::string copy;
    const char *first, *last;
    if constexpr (std::is_same_v<Unit, char>) {
        if (n->asItStands) {
            first = text.data() + n->begin;
            last = text.data() + n->end;
        }
    }
    if (!std::is_same_v<Unit, char> || !n->asItStands) {
        copy = spelled(text, *n, localeSeparator);
        first = copy.data();
        last = first + copy.size();
    }
    Value value = 0;
    std::from_chars_result read;
    if constexpr (integer)
        read = std::from_chars(first, last, value);
    else
        read = readDecimal(first, last, value);
    const auto [end, error] = read;
    if constexpr (!integer) {
        // Too small for a double reads as zero, the nearest double, as the C library reads it; too
        // large is not a number.
        if (error == std::errc::result_out_of_range && n->order <= 0) return *first == '-' ? -0.0 : 0.0;
    }
    if (error != std::errc() || end != last) return std::nullopt;
    return value;
}

} // namespace

std::optional<double> tryParseFloat(std::u16string_view text, std::u16string_view separator)
{
    return parsed<double>(text, separator);
}

std::optional<int> tryParseInt(std::u16string_view text, std::u16string_view separator)
{
    return parsed<int>(text, separator);
}

// As QString reads UTF-8: a byte-order mark at the start is no part of the text.
namespace {
std::string_view withoutMark(std::string_view utf8)
{
    return utf8.starts_with("\xEF\xBB\xBF") ? utf8.substr(3) : utf8;
}
} // namespace

std::optional<double> tryParseFloat(std::string_view utf8, std::string_view separator)
{
    return parsed<double>(withoutMark(utf8), separator);
}

std::optional<int> tryParseInt(std::string_view utf8, std::string_view separator)
{
    return parsed<int>(withoutMark(utf8), separator);
}

namespace {

template <class Text> [[noreturn]] void notA(const char *what, Text text)
{
    throw ConversionError("'" + shownText(text, quotedLength) + "' is not a valid " + what);
}

} // namespace

double parseFloat(std::u16string_view text, std::u16string_view separator)
{
    if (const auto value = tryParseFloat(text, separator)) return *value;
    notA("number", text);
}

int parseInt(std::u16string_view text, std::u16string_view separator)
{
    if (const auto value = tryParseInt(text, separator)) return *value;
    notA("integer", text);
}

double parseFloat(std::string_view utf8, std::string_view separator)
{
    if (const auto value = tryParseFloat(utf8, separator)) return *value;
    notA("number", utf8);
}

int parseInt(std::string_view utf8, std::string_view separator)
{
    if (const auto value = tryParseInt(utf8, separator)) return *value;
    notA("integer", utf8);
}

} // namespace quelm::format
