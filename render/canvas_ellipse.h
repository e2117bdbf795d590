#pragma once

#include "render/canvas_surface.h"

namespace quelm::render {

// The ellipse fitted to columns left … right − 1 and rows top … bottom − 1 (corners already in
// order). A pixel belongs to it when its centre lies inside the ellipse through the box's edges;
// every row keeps at least its middle pixel(s) and the middle row(s) span the whole width, so the
// shape touches all four sides. The outline is every pixel of the shape with a left, right, upper
// or lower neighbour outside it; the rest is the inside. The shape is mirror-symmetric by
// construction, and only the surface's rows are computed. Colours are pixels as stored.
void drawCanvasEllipse(const CanvasSurface &surface, long long left, long long top, long long right,
                       long long bottom, std::uint32_t pen, std::uint32_t brush);

} // namespace quelm::render
