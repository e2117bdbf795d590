#pragma once

#include <cstddef>

namespace quelm::format {

// The longest text writeShortest gives: a sign, 17 digits, a point and "e-308".
constexpr std::size_t maxShortestBytes = 24;
// The room writeShortest needs after `out`: it stores whole words, which may reach past the text.
constexpr std::size_t shortestRoom = maxShortestBytes + 8;

// Writes `value` as std::to_chars(out, out + maxShortestBytes, value) does, byte for byte: the
// fewest digits that read back as the same double (the nearest such if several), fixed or
// scientific whichever is shorter (fixed on a tie), "e+XX"/"e-XX", "-0" for negative zero, an
// integer of 2^53 and more written fixed as its exact value, "inf", "-inf", "nan" and "-nan" as
// GNU's library writes them; for millions of numbers, at a fraction of the library's cost, and the
// same under a library that has no such std::to_chars. Gives the end of the text; `out` has
// room for shortestRoom bytes, of which those after the text are left undefined.
char *writeShortest(char *out, double value);

} // namespace quelm::format
