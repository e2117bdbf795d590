#include "render/canvas_line.h"

namespace quelm::render {

__extension__ typedef __int128 Int128;

namespace {

// ceil(a / b) for b > 0.
Int128 ceilDiv(Int128 a, Int128 b)
{
    const Int128 q = a / b;
    return q * b < a ? q + 1 : q;
}

// A horizontal or vertical line: one run of pixels, `n` of them from `start` in the direction
// `step`, in the run's own axis clipped to lo … hi − 1.
bool straightRun(long long start, long long n, long long step, long long lo, long long hi, long long &first,
                 long long &end)
{
    first = step > 0 ? start : start - n + 1;
    end = step > 0 ? start + n : start + 1;
    first = std::max(first, lo);
    end = std::min(end, hi);
    return first < end;
}

} // namespace

void drawCanvasLineAcross(const CanvasSurface &surface, int x0, int y0, int x1, int y1, std::uint32_t value)
{
    const long long dx = static_cast<long long>(x1) - x0;
    const long long dy = static_cast<long long>(y1) - y0;
    if (dy == 0) {
        long long first, end;
        if (y0 < surface.top || y0 >= surface.bottom) return;
        if (!straightRun(x0, dx < 0 ? -dx : dx, dx < 0 ? -1 : 1, surface.left, surface.right, first, end))
            return;
        std::uint32_t *row = surface.row(y0);
        fillPixels(row + first, end - first, value);
        return;
    }
    if (dx == 0) {
        long long first, end;
        if (x0 < surface.left || x0 >= surface.right) return;
        if (!straightRun(y0, dy < 0 ? -dy : dy, dy < 0 ? -1 : 1, surface.top, surface.bottom, first, end))
            return;
        for (long long y = first; y < end; ++y) surface.row(y)[x0] = value;
        return;
    }

    const long long adx = dx < 0 ? -dx : dx;
    const long long ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const long long n = xMajor ? adx : ady;
    const long long major0 = xMajor ? x0 : y0;
    const long long minor0 = xMajor ? y0 : x0;
    const long long majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const long long minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const long long dMinor = xMajor ? ady : adx; // at least 1: the straight lines are drawn above
    const long long majorLo = xMajor ? surface.left : surface.top;
    const long long majorHi = xMajor ? surface.right : surface.bottom;
    const long long minorLo = xMajor ? surface.top : surface.left;
    const long long minorHi = xMajor ? surface.bottom : surface.right;

    // The steps whose major coordinate lies inside.
    long long kLo, kHi;
    if (majorStep > 0) {
        kLo = std::max(0LL, majorLo - major0);
        kHi = std::min(n - 1, majorHi - 1 - major0);
    } else {
        kLo = std::max(0LL, major0 - (majorHi - 1));
        kHi = std::min(n - 1, major0 - majorLo);
    }
    if (kLo > kHi) return;

    // The steps whose minor coordinate lies inside: the offset grows with k, so they form one range,
    // found by inverting the offset. Offsets o ≥ a from k = ceil((2·n·a − n) / (2·dMinor)), offsets
    // o ≤ b up to k = ceil((2·n·(b + 1) − n) / (2·dMinor)) − 1.
    const long long twoN = 2 * n;
    long long oLo = minorStep > 0 ? minorLo - minor0 : minor0 - (minorHi - 1);
    long long oHi = minorStep > 0 ? minorHi - 1 - minor0 : minor0 - minorLo;
    if (oLo > dMinor || oHi < 0 || oLo > oHi) return;
    if (oLo > 0) kLo = std::max<long long>(kLo, ceilDiv(Int128(twoN) * oLo - n, Int128(2) * dMinor));
    if (oHi < dMinor)
        kHi = std::min<long long>(kHi, ceilDiv(Int128(twoN) * (oHi + 1) - n, Int128(2) * dMinor) - 1);
    if (kLo > kHi) return;

    // Minor offset at kLo as quotient and remainder of (2·k·dMinor + n) / (2·n); both ends may be
    // 2^32 apart, so the product needs 128 bits unless the start is near.
    long long offset, rem;
    if (kLo == 0) {
        offset = 0;
        rem = n;
    } else {
        const Int128 num = Int128(2) * kLo * dMinor + n;
        offset = static_cast<long long>(num / twoN);
        rem = static_cast<long long>(num % twoN);
    }

    const long long twoMinor = 2 * dMinor;
    const long long major = major0 + majorStep * kLo;
    const long long minor = minor0 + minorStep * offset;

    // A shallow line is a staircase of horizontal runs: the step that moves to the next row is the
    // first j with rem + j·2·dMinor ≥ 2·n, and each run is filled at once.
    if (xMajor && n >= shallowLine * dMinor) {
        long long x = major, y = minor;
        for (long long k = kLo; k <= kHi;) {
            const long long run = (twoN - rem + twoMinor - 1) / twoMinor;
            const long long drawn = std::min(run, kHi - k + 1);
            std::uint32_t *row = surface.row(y);
            fillPixels(majorStep > 0 ? row + x : row + x - drawn + 1, drawn, value);
            k += run;
            x += majorStep * run;
            y += minorStep;
            rem += twoMinor * run - twoN;
        }
        return;
    }

    // Every step visited is inside, so the loop carries no test of its own position. Byte offsets
    // rather than pointers: the step after the last is never formed as an address.
    const long long majorBytes = xMajor ? 4 * majorStep : surface.stride * majorStep;
    const long long minorBytes = xMajor ? surface.stride * minorStep : 4 * minorStep;
    long long at = xMajor ? major * 4 + minor * surface.stride : minor * 4 + major * surface.stride;
    for (long long k = kLo; k <= kHi; ++k) {
        *reinterpret_cast<std::uint32_t *>(surface.bits + at) = value;
        at += majorBytes;
        rem += twoMinor;
        const bool carry = rem >= twoN; // kept free of branches: it alternates irregularly
        rem -= carry ? twoN : 0;
        at += carry ? minorBytes : 0;
    }
}

} // namespace quelm::render
