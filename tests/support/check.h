#pragma once

// Checks for a test that builds without Qt, natively and for WebAssembly: a failed check prints
// where it stands, the case it checked and both values, and counts; main() ends with
// `return check::failed();`, non-zero after any failure.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace check {

inline int &failures()
{
    static int count = 0;
    return count;
}

inline int failed()
{
    if (failures() != 0) std::fprintf(stderr, "%d checks failed\n", failures());
    return failures() != 0 ? 1 : 0;
}

inline std::string shown(std::string_view text)
{
    return '"' + std::string(text.substr(0, 120)) + (text.size() > 120 ? "\"..." : "\"");
}

inline std::string shown(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a (%.17g)", value, value);
    return text;
}

template <class T> std::string shown(T value) requires std::is_integral_v<T> || std::is_enum_v<T>
{
    return std::to_string(static_cast<long long>(value));
}

// Doubles are the same when their bits are: -0.0 is not 0.0.
inline bool same(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

template <class A, class B> bool same(const A &a, const B &b)
{
    return a == b;
}

inline void fail(const char *file, int line, std::string_view what, std::string_view row)
{
    // A long text is named by its start.
    const int shownRow = static_cast<int>(std::min<std::size_t>(row.size(), 120));
    std::fprintf(stderr, "%s:%d: %.*s [%.*s%s]\n", file, line, int(what.size()), what.data(), shownRow,
                 row.data(), row.size() > 120 ? "..." : "");
    ++failures();
}

template <class A, class B>
void equal(const A &actual, const B &expected, const char *expression, std::string_view row, const char *file,
           int line)
{
    if (same(actual, expected)) return;
    fail(file, line, std::string(expression) + " is " + shown(actual) + ", not " + shown(expected), row);
}

} // namespace check

// `row` names the case, for a check in a loop over a table.
#define CHECK(condition, row)                                                                                \
    ((condition) ? void() : check::fail(__FILE__, __LINE__, "CHECK(" #condition ")", row))
#define CHECK_EQUAL(actual, expected, row) check::equal(actual, expected, #actual, row, __FILE__, __LINE__)
