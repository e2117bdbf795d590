#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Floor toward minus infinity into a 32-bit integer. Values beyond the 32-bit range (a plane a
// thousand kilometres away) saturate instead of overflowing; not-a-number goes far off-canvas.
inline int floorToInt(double value)
{
    if (std::isnan(value)) return std::numeric_limits<int>::min();
    const double f = std::floor(value);
    if (f <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (f >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(f);
}

// Round with an exact half going to the even neighbour (2.5 → 2, 1.5 → 2, 0.5 → 0), saturating.
inline int roundHalfEvenToInt(double value)
{
    return floorToInt(std::nearbyint(value));
}
