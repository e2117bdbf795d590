#pragma once

#include "model/eye_angles.h"
#include "model/floor_int.h"
#include "render/display_list.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace quelm::render {

struct PixelPos {
    int x = 0;
    int y = 0;
};

// The one mapping from display units (1.0 = 90 degrees) to pixels of the display bitmap, and
// the epipolar alignment offsets, as set up afresh at every repaint.
struct DisplayFrame {
    int width = 0;
    int height = 0;
    double pixelsPerUnit = 0.0;
    int centerX = 0;
    int centerY = 0;
    double alignOffsetX = 0.0; // radians
    double alignOffsetY = 0.0; // radians

    // Floor of dx·pixelsPerUnit + centerX and dy·pixelsPerUnit + centerY, saturated to 32 bits.
    // In the header: every sample and dot of a repaint goes through it.
    PixelPos mapToPixel(double dx, double dy) const
    {
        return {model::floorToInt(dx * pixelsPerUnit + static_cast<double>(centerX)),
                model::floorToInt(dy * pixelsPerUnit + static_cast<double>(centerY))};
    }
    // mapToPixel(dx, dy) of points[0 … n − 1] (members dx and dy given as pointers to members)
    // into out, the floors two at a time: a plane's dots and the epipolar samples go through here
    // a batch at a time.
    template <class Point>
    void mapToPixels(const Point *points, std::size_t n, double Point::*dx, double Point::*dy,
                     PixelPos *out) const
    {
        constexpr std::size_t batch = 64;
        std::array<double, batch> x, y;
        std::array<int, batch> px, py;
        for (std::size_t from = 0; from < n; from += batch, points += batch, out += batch) {
            const std::size_t m = std::min(batch, n - from);
            for (std::size_t k = 0; k < m; ++k) {
                x[k] = points[k].*dx * pixelsPerUnit + static_cast<double>(centerX);
                y[k] = points[k].*dy * pixelsPerUnit + static_cast<double>(centerY);
            }
            model::floorToIntAll(x.data(), px.data(), m);
            model::floorToIntAll(y.data(), py.data(), m);
            for (std::size_t k = 0; k < m; ++k) out[k] = {px[k], py[k]};
        }
    }
};

// Which epipolar alignments are ticked (DrAlignX, DrAlignY).
struct FrameAlignment {
    bool x = false;
    bool y = false;
};

// Sizes the bitmap to the client area, clears it black and works out scale, centre and the
// alignment offsets (taken from the right eye).
DisplayFrame setUpFrame(Size clientSize, double displayScale, const model::EyePair &currentAngles,
                        FrameAlignment alignment, DisplayList &list);

// Half the side of a dot's square.
constexpr int dotHalfSide = 2;
// The 4 × 4 dot centred on a pixel, its corners in 64 bits so that a saturated pixel stays far
// off the canvas.
inline void drawDot(DisplayList &list, PixelPos p)
{
    const long long x = p.x, y = p.y;
    list.rectangle(x - dotHalfSide, y - dotHalfSide, x + dotHalfSide, y + dotHalfSide);
}

} // namespace quelm::render
