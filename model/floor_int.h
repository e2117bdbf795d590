#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// out[k] = floorToInt(values[k]) for k < n, two at a time where the processor has the
// instructions for it: the truncation of two values inside the 32-bit range, one step down where
// it went up, is their floor. Every dot of a plane goes through here, and its pixels nearly always
// lie inside the range.
inline void floorToIntAll(const double *values, int *out, std::size_t n)
{
    std::size_t k = 0;
#if defined(__SSE2__)
    const __m128d low = _mm_set1_pd(-2147483647.0), high = _mm_set1_pd(2147483647.0);
    for (; k + 2 <= n; k += 2) {
        const __m128d v = _mm_loadu_pd(values + k);
        if (_mm_movemask_pd(_mm_and_pd(_mm_cmpge_pd(v, low), _mm_cmplt_pd(v, high))) != 3) {
            out[k] = floorToInt(values[k]), out[k + 1] = floorToInt(values[k + 1]);
            continue;
        }
        const __m128i t = _mm_cvttpd_epi32(v);
        // All ones (−1) in each 64-bit lane whose value lies below its truncation, taken to the
        // two low 32-bit lanes.
        const __m128i up = _mm_shuffle_epi32(_mm_castpd_si128(_mm_cmplt_pd(v, _mm_cvtepi32_pd(t))), 0x08);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + k), _mm_add_epi32(t, up));
    }
#endif
    for (; k < n; ++k) out[k] = floorToInt(values[k]);
}

// Round with an exact half going to the even neighbour (2.5 → 2, 1.5 → 2, 0.5 → 0), saturating.
inline int roundHalfEvenToInt(double value)
{
    return floorToInt(std::nearbyint(value));
}

} // namespace quelm::model
