#include "render/canvas_ellipse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quelm::render {

__extension__ typedef unsigned __int128 UInt128;

namespace {

// Pixels left out at each end of row i of a box w × h. In doubled coordinates about the centre a
// pixel sits at X = 2j + 1 − w, Y = 2i + 1 − h and lies inside when X²·h² + Y²·w² ≤ w²·h².
long long rowInset(long long w, long long h, long long i)
{
    const long long y = std::llabs(2 * i + 1 - h);
    const long long most = (w - 1) / 2;
    if (y <= 1) return 0;

    long long xLimit;
    if (w <= (1LL << 28) && h <= (1LL << 28)) {
        // Exact: the largest X with X²·h² ≤ w²·(h² − Y²), from a floating estimate.
        const UInt128 q = UInt128(w * w) * UInt128((h - y) * (h + y));
        const UInt128 h2 = UInt128(h * h);
        xLimit = static_cast<long long>(static_cast<double>(w) *
                                        std::sqrt(static_cast<double>((h - y) * (h + y))) /
                                        static_cast<double>(h));
        while (UInt128(xLimit + 1) * UInt128(xLimit + 1) * h2 <= q) ++xLimit;
        while (xLimit > 0 && UInt128(xLimit) * UInt128(xLimit) * h2 > q) --xLimit;
    } else {
        // Far beyond any bitmap: a long double is close enough, and the symmetry does not depend on it.
        const long double hl = static_cast<long double>(h);
        const long double yl = static_cast<long double>(y);
        xLimit = static_cast<long long>(
            std::floor(static_cast<long double>(w) * std::sqrt((hl - yl) * (hl + yl)) / hl));
        xLimit = std::min(xLimit, w - 1);
    }
    if ((xLimit - (w - 1)) % 2 != 0) --xLimit; // X has the parity of w − 1
    if (xLimit < 0) return most;
    return std::min((w - 1 - xLimit) / 2, most);
}

} // namespace

void drawCanvasEllipse(const CanvasSurface &surface, long long left, long long top, long long right,
                       long long bottom, std::uint32_t pen, std::uint32_t brush)
{
    const long long w = right - left;
    const long long h = bottom - top;
    if (w <= 0 || h <= 0) return;
    const long long yFirst = std::max(top, surface.top);
    const long long yEnd = std::min(bottom, surface.bottom);
    if (yFirst >= yEnd || left >= surface.right || right <= surface.left) return;

    constexpr long long outside = -1;
    auto inset = [&](long long i) { return i < 0 || i >= h ? outside : rowInset(w, h, i); };
    long long above = inset(yFirst - top - 1);
    long long here = inset(yFirst - top);
    for (long long y = yFirst; y < yEnd; ++y) {
        const long long i = y - top;
        const long long below = inset(i + 1);
        const long long first = left + here, end = right - here; // columns first … end − 1
        if (above == outside || below == outside) {
            surface.fill(first, y, end, y + 1, pen);
        } else {
            const long long innerInset = std::max({here + 1, above, below});
            const long long innerFirst = left + innerInset, innerEnd = right - innerInset;
            if (innerFirst >= innerEnd) {
                surface.fill(first, y, end, y + 1, pen);
            } else {
                surface.fill(first, y, innerFirst, y + 1, pen);
                surface.fill(innerFirst, y, innerEnd, y + 1, brush);
                surface.fill(innerEnd, y, end, y + 1, pen);
            }
        }
        above = here;
        here = below;
    }
}

} // namespace quelm::render
