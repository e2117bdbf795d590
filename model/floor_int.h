#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace quelm::model {

// Floor toward minus infinity into a 32-bit integer. Values beyond the 32-bit range (a plane a
// thousand kilometres away) saturate instead of overflowing; not-a-number goes far off-canvas.
inline int floorToInt(double value)
{
    // Every pixel coordinate of a repaint comes through here, so one range test up front: inside
    // it the truncation, one step down for a negative fraction, is the floor.
    if (value >= -2147483647.0 && value < 2147483647.0) {
        const int t = static_cast<int>(value);
        return value < static_cast<double>(t) ? t - 1 : t;
    }
    // Below the range, not-a-number too.
    return value >= 2147483647.0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

// Round with an exact half going to the even neighbour (2.5 → 2, 1.5 → 2, 0.5 → 0), saturating.
inline int roundHalfEvenToInt(double value)
{
    return floorToInt(std::nearbyint(value));
}

} // namespace quelm::model
