#pragma once

#include <QImage>
#include <QRgb>
#include <algorithm>
#include <cwchar>

namespace quelm::render {

// `n` pixels from `first`, each `value` as stored. The C library's wmemset picks the widest stores
// the processor has when the program starts, two to three times as quick on a picture's rows as
// the loop a portable build compiles std::fill into; the bytes are the same.
inline void fillPixels(quint32 *first, long long n, quint32 value)
{
    static_assert(sizeof(wchar_t) == sizeof(quint32), "a pixel is one wide character");
    if (n > 0)
        std::wmemset(reinterpret_cast<wchar_t *>(first), static_cast<wchar_t>(value),
                     static_cast<std::size_t>(n));
}

// The scan lines of an RGB32 bitmap, addressed with 64-bit coordinates so that shapes far outside
// the bitmap can be clipped without overflow. Only columns left … right − 1 of rows top … bottom − 1
// are drawn: the whole bitmap, or one tile of it when the bitmap is drawn in tiles side by side.
struct CanvasSurface {
    uchar *bits = nullptr;
    qsizetype stride = 0;
    long long left = 0;
    long long top = 0;
    long long right = 0;
    long long bottom = 0;

    // Taking the bits detaches a shared image, so this runs where the image belongs.
    static CanvasSurface of(QImage &image)
    {
        CanvasSurface s;
        if (image.isNull()) return s;
        s.bits = image.bits();
        s.stride = image.bytesPerLine();
        s.right = image.width();
        s.bottom = image.height();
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

    // RGB32 wants the top byte at 0xff whatever alpha the colour came with.
    static quint32 opaque(QRgb c) { return c | 0xff000000u; }

    // Columns x0 … x1 − 1 of rows y0 … y1 − 1, clipped; `value` is a pixel as stored.
    void fill(long long x0, long long y0, long long x1, long long y1, quint32 value) const
    {
        x0 = std::max(x0, left);
        y0 = std::max(y0, top);
        x1 = std::min(x1, right);
        y1 = std::min(y1, bottom);
        if (x0 >= x1 || y0 >= y1) return;
        for (long long y = y0; y < y1; ++y) fillPixels(row(y) + x0, x1 - x0, value);
    }

    quint32 *row(long long y) const { return reinterpret_cast<quint32 *>(bits + y * stride); }
};

} // namespace quelm::render
