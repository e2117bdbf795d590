#pragma once

#include <QImage>
#include <QRgb>
#include <algorithm>

// The scan lines of an RGB32 bitmap, addressed with 64-bit coordinates so that shapes far outside
// the bitmap can be clipped without overflow.
struct CanvasSurface {
    uchar *bits = nullptr;
    qsizetype stride = 0;
    long long width = 0;
    long long height = 0;

    static CanvasSurface of(QImage &image)
    {
        CanvasSurface s;
        if (image.isNull()) return s;
        s.bits = image.bits();
        s.stride = image.bytesPerLine();
        s.width = image.width();
        s.height = image.height();
        return s;
    }

    // RGB32 wants the top byte at 0xff whatever alpha the colour came with.
    static quint32 opaque(QRgb c) { return c | 0xff000000u; }

    // Columns x0 … x1 − 1 of rows y0 … y1 − 1, clipped to the bitmap.
    void fill(long long x0, long long y0, long long x1, long long y1, QRgb c) const
    {
        x0 = std::max(x0, 0LL);
        y0 = std::max(y0, 0LL);
        x1 = std::min(x1, width);
        y1 = std::min(y1, height);
        if (x0 >= x1 || y0 >= y1) return;
        const quint32 v = opaque(c);
        for (long long y = y0; y < y1; ++y) std::fill(row(y) + x0, row(y) + x1, v);
    }

    quint32 *row(long long y) const { return reinterpret_cast<quint32 *>(bits + y * stride); }
};
