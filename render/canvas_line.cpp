#include "render/canvas_line.h"

__extension__ typedef __int128 Int128;

void drawCanvasLine(const CanvasSurface &surface, int x0, int y0, int x1, int y1, QRgb color)
{
    const long long dx = static_cast<long long>(x1) - x0;
    const long long dy = static_cast<long long>(y1) - y0;
    const long long adx = dx < 0 ? -dx : dx;
    const long long ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const long long n = xMajor ? adx : ady;
    if (n == 0) return;

    const long long major0 = xMajor ? x0 : y0;
    const long long minor0 = xMajor ? y0 : x0;
    const long long majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const long long minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const long long dMinor = xMajor ? ady : adx;
    const long long majorLimit = xMajor ? surface.width : surface.height;
    const long long minorLimit = xMajor ? surface.height : surface.width;

    // The steps whose major coordinate lies inside the bitmap.
    long long kLo, kHi;
    if (majorStep > 0) {
        kLo = std::max(0LL, -major0);
        kHi = std::min(n - 1, majorLimit - 1 - major0);
    } else {
        kLo = std::max(0LL, major0 - (majorLimit - 1));
        kHi = std::min(n - 1, major0);
    }
    if (kLo > kHi) return;

    // Minor offset at kLo as quotient and remainder of (2·k·dMinor + n) / (2·n); both ends may be
    // 2^32 apart, so the product needs 128 bits unless the start is near.
    const long long twoN = 2 * n;
    long long offset, rem;
    if (kLo == 0) {
        offset = 0;
        rem = n;
    } else {
        const Int128 num = Int128(2) * kLo * dMinor + n;
        offset = static_cast<long long>(num / twoN);
        rem = static_cast<long long>(num % twoN);
    }

    // Byte offsets rather than pointers: a step whose minor coordinate falls outside is skipped, and
    // its address is never formed.
    const long long twoMinor = 2 * dMinor;
    const long long majorBytes = xMajor ? 4 * majorStep : surface.stride * majorStep;
    const long long minorBytes = xMajor ? surface.stride * minorStep : 4 * minorStep;
    const long long major = major0 + majorStep * kLo;
    long long minor = minor0 + minorStep * offset;
    long long at = xMajor ? major * 4 + minor * surface.stride : minor * 4 + major * surface.stride;
    const quint32 value = CanvasSurface::opaque(color);
    for (long long k = kLo; k <= kHi; ++k) {
        if (minor >= 0 && minor < minorLimit) *reinterpret_cast<quint32 *>(surface.bits + at) = value;
        at += majorBytes;
        rem += twoMinor;
        const bool carry = rem >= twoN; // kept free of branches: it alternates irregularly
        rem -= carry ? twoN : 0;
        minor += carry ? minorStep : 0;
        at += carry ? minorBytes : 0;
    }
}
