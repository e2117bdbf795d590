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
void drawCanvasLine(const CanvasSurface &surface, int x0, int y0, int x1, int y1, quint32 value);

} // namespace quelm::render
