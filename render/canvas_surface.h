#pragma once

#include "render/bitmap.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace quelm::render {

// The scan lines of an RGB32 bitmap, addressed with 64-bit coordinates so that shapes far outside
// the bitmap can be clipped without overflow. Only columns left … right − 1 of rows top … bottom − 1
// are drawn: the whole bitmap, or one tile of it when the bitmap is drawn in tiles side by side.
struct CanvasSurface {
    unsigned char *bits = nullptr;
    std::ptrdiff_t stride = 0;
    long long left = 0;
    long long top = 0;
    long long right = 0;
    long long bottom = 0;

    static CanvasSurface of(Bitmap &bitmap)
    {
        CanvasSurface s;
        if (bitmap.isNull()) return s;
        s.bits = reinterpret_cast<unsigned char *>(bitmap.bits());
        s.stride = static_cast<std::ptrdiff_t>(bitmap.bytesPerLine());
        s.right = bitmap.width();
        s.bottom = bitmap.height();
        return s;
    }

    // The part of this surface in columns l … r − 1 and rows t … b − 1.
    CanvasSurface part(long long l, long long t, long long r, long long b) const
    {
        CanvasSurface s = *this;
        s.left = std::max(l, left);
        s.top = std::max(t, top);
        s.right = std::min(r, right);
        s.bottom = std::min(b, bottom);
        return s;
    }

    // A pixel has the top byte at 0xff whatever alpha the colour came with.
    static std::uint32_t opaque(Rgb c) { return c | 0xff000000u; }

    // Columns x0 … x1 − 1 of rows y0 … y1 − 1, clipped; `value` is a pixel as stored.
    void fill(long long x0, long long y0, long long x1, long long y1, std::uint32_t value) const
    {
        x0 = std::max(x0, left);
        y0 = std::max(y0, top);
        x1 = std::min(x1, right);
        y1 = std::min(y1, bottom);
        if (x0 >= x1 || y0 >= y1) return;
        for (long long y = y0; y < y1; ++y) fillPixels(row(y) + x0, x1 - x0, value);
    }

    std::uint32_t *row(long long y) const { return reinterpret_cast<std::uint32_t *>(bits + y * stride); }
};

} // namespace quelm::render
