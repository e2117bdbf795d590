#pragma once

#include "render/canvas_surface.h"

namespace quelm::render {

// A one-pixel line from (x0, y0) towards (x1, y1), the end pixel left out. Along the major axis
// step k = 0 … n − 1 (n = max(|dx|, |dy|)) the minor coordinate moves by
// floor((2·k·|dminor| + n) / (2·n)): the exact offset rounded to the nearest pixel, halves away
// from the start. Only the steps inside the surface's columns and rows are visited; `value` is the
// pixel as stored.
//
// Lines at least `shallowLine` times as wide as they are high are drawn as runs along their rows.
constexpr long long shallowLine = 4;
void drawCanvasLineAcross(const CanvasSurface &surface, int x0, int y0, int x1, int y1, std::uint32_t value);

// Every pixel of a line lies in the box of its two ends, so a line with both ends beyond one side of
// the surface draws nothing; most of the epipolar lines' segments are such, and they are passed
// over without a call.
inline void drawCanvasLine(const CanvasSurface &surface, int x0, int y0, int x1, int y1, std::uint32_t value)
{
    const bool beyond =
        (x0 < surface.left && x1 < surface.left) || (x0 >= surface.right && x1 >= surface.right) ||
        (y0 < surface.top && y1 < surface.top) || (y0 >= surface.bottom && y1 >= surface.bottom);
    if (!beyond) drawCanvasLineAcross(surface, x0, y0, x1, y1, value);
}

} // namespace quelm::render
